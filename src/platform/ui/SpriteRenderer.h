#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {

// A picture drawn in the world (as opposed to the UI). The headless game keeps what it shows.
class SpriteRenderer : public Component {
  public:
    AssetPath sprite;
    Color color;
    bool flipX = false;
    int sortingOrder = 0;

    // Shown while live: enabled on an active object.
    bool visible() const { return IsLive(); }

    static void Describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace platform
