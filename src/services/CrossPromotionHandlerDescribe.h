/*
 * Registers the fields the panels have in common; each panel's Describe calls it first and then
 * adds its own close button.
 */
#pragma once
#include "reflect/Reflection.h"
#include "services/CrossPromotionHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace game {

// The authored fields every panel shares, under their own names.
template <class T>
void CrossPromotionHandler::DescribeCommon(platform::TypeBuilder<T>& t) {
    // The casts turn pointers to base-class members into pointers to members of T, the panel type
    // this builder describes.
    t.Field("logOn", static_cast<bool T::*>(&CrossPromotionHandler::logOn));
    t.Field("configFileUrl", static_cast<std::string T::*>(&CrossPromotionHandler::configFileUrl));
    t.Field("storeHost", static_cast<std::string T::*>(&CrossPromotionHandler::storeHost));
    t.Field("PromoImage", static_cast<platform::Image * T::*>(&CrossPromotionHandler::PromoImage));
    t.Field("PlayBtn", static_cast<platform::Button * T::*>(&CrossPromotionHandler::PlayBtn));
}

}  // namespace game
