#include "game/ComponentTypes.h"

#include "reflect/Reflection.h"

namespace game {

void RegisterComponentTypes() {
    static const bool once = [] {
        auto& r = platform::TypeRegistry::Instance();
        (void)r;
        return true;
    }();
    (void)once;
}

}  // namespace game
