/*
 * Maps the shop's product lists to named fields and checks a filled inventory, stopping at the
 * first product whose picture is missing.
 */
#include "activities/OnlineShopInventory.h"

#include <filesystem>

#include "reflect/Reflection.h"
#include "scene/SceneError.h"

namespace game {

void Product::Describe(platform::TypeBuilder<Product>& t) {
    t.Field("name", &Product::name);
    t.Field("title", &Product::title);
    t.Field("sprite", &Product::sprite);
    t.Field("price", &Product::price, platform::FieldBound::NotNegative);
}

void OnlineShopInventory::Describe(platform::TypeBuilder<OnlineShopInventory>& t) {
    t.Field("dressesList", &OnlineShopInventory::dressesList);
    t.Field("lunchesList", &OnlineShopInventory::lunchesList);
    t.Field("giftsList", &OnlineShopInventory::giftsList);
}

// Errors name the exact entry: the third gift gives the file name followed by ":
// /giftsList/2/sprite", as positions count from 0.
void OnlineShopInventory::AfterRead(OnlineShopInventory& inventory, const platform::AssetLocation& where) {
    const std::pair<const char*, const std::vector<Product>*> lists[] = {
        {"dressesList", &inventory.dressesList},
        {"lunchesList", &inventory.lunchesList},
        {"giftsList", &inventory.giftsList}};
    for (const auto& [listName, list] : lists) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Product& p = (*list)[i];
            const std::string place = where.file + ": /" + listName + "/" + std::to_string(i) + "/sprite";
            // Tested apart, because an empty path joined to the content root would name the folder
            // itself and give a less useful message.
            if (p.sprite.path.empty()) throw platform::SceneError(place + ": the product has no picture");
            // With an error code the file query returns false instead of throwing, so a failed
            // query is reported as a missing picture too.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(std::filesystem::path(where.contentRoot) / p.sprite.path,
                                                  ec))
                throw platform::SceneError(place + ": no picture \"" + p.sprite.path + "\"");
        }
    }
}

}  // namespace game
