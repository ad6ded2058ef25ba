#pragma once
#include <vector>

#include "core/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Dresses a playable character: of each category's alternatives (trousers, shirts, hairstyles,
// shoes; scene objects on the rig) exactly one is shown. The progress store holds the selection
// and what the player owns; this component keeps no state of its own.
class PlayerCustomization : public platform::Component {
  public:
    std::vector<platform::SceneObject*> pent;
    std::vector<platform::SceneObject*> shirt;
    std::vector<platform::SceneObject*> hairs;
    std::vector<platform::SceneObject*> feet;

    // Show one item of a category; nothing is saved. An index outside the category is logged and
    // leaves the category as it was.
    void SetPent(int pentNo) { Show(pent, pentNo, "pent"); }
    void SetShirt(int shirtNo) { Show(shirt, shirtNo, "shirt"); }
    void SetHairs(int hairsNo) { Show(hairs, hairsNo, "hairs"); }
    void SetFeet(int feetNo) { Show(feet, feetNo, "feet"); }
    // Item 0 of each category, not saved.
    void SetDefaultLook();
    // The saved selection of each category.
    void UpdateLook();
    // Save an owned item as the category's selection; an item not owned is ignored.
    void SetPentNo(int pentNo);
    void SetShirtNo(int ShirtNo);
    void SetHairsNo(int HairsNo);
    void SetFeetNo(int FeetNo);
    // Unlocks, selects and shows a complete look (trousers, shirt and shoes; the hair stays).
    void SetCompleteLook(int lookNo);

    static void Describe(platform::TypeBuilder<PlayerCustomization>& t);

  private:
    static void Show(const std::vector<platform::SceneObject*>& items, int index, const char* category);
};

}  // namespace game
