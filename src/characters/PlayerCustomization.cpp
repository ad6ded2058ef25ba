/*
 * Shows one item per clothing category and saves the player's choices through PrefsHandler. Saving
 * and showing are separate steps: the Set...No methods only store a selection, and UpdateLook
 * reads the stored numbers and shows them through Show. A caller that saves a choice must
 * therefore also refresh the look for it to be seen.
 */
#include "characters/PlayerCustomization.h"

#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"

namespace game {

void PlayerCustomization::Show(const std::vector<platform::SceneObject*>& items, int index,
                               const char* category) {
    // Checked before anything is hidden, so a bad saved value or binding never leaves the
    // character without a shirt.
    if (index < 0 || index >= static_cast<int>(items.size())) {
        platform::Log::Error(std::string("PlayerCustomization: no ") + category + " item " +
                             std::to_string(index));
        return;
    }
    // Hiding everything first means no earlier item stays on beside the chosen one. A null entry
    // at the chosen index passes the range check and leaves the category with nothing shown.
    for (platform::SceneObject* item : items)
        if (item) item->SetActive(false);
    if (platform::SceneObject* chosen = items[static_cast<std::size_t>(index)]) chosen->SetActive(true);
}

void PlayerCustomization::SetDefaultLook() {
    SetPent(0);
    SetShirt(0);
    SetHairs(0);
    SetFeet(0);
}

void PlayerCustomization::UpdateLook() {
    SetPent(PrefsHandler::PlayerPentNo());
    SetShirt(PrefsHandler::PlayerShirtNo());
    SetHairs(PrefsHandler::PlayerHairsNo());
    SetFeet(PrefsHandler::PlayerFeetNo());
}

// With an argument PlayerPentNo stores the selection, without one it reads it back; the other
// categories work alike.
void PlayerCustomization::SetPentNo(int pentNo) {
    if (PrefsHandler::IsPlayerPentUnlocked(pentNo)) PrefsHandler::PlayerPentNo(pentNo);
}

void PlayerCustomization::SetShirtNo(int ShirtNo) {
    if (PrefsHandler::IsPlayerShirtUnlocked(ShirtNo)) PrefsHandler::PlayerShirtNo(ShirtNo);
}

void PlayerCustomization::SetHairsNo(int HairsNo) {
    if (PrefsHandler::IsPlayerHairsUnlocked(HairsNo)) PrefsHandler::PlayerHairsNo(HairsNo);
}

void PlayerCustomization::SetFeetNo(int FeetNo) {
    if (PrefsHandler::IsPlayerFeetUnlocked(FeetNo)) PrefsHandler::PlayerFeetNo(FeetNo);
}

// Look 0 gives trousers 1 and shirt 1, look 1 gives trousers 0 and shirt 2, and any other number
// gives item 3 of both. Unlocking must come before the matching Set...No call, which ignores items
// not owned. UpdateLook comes last to show what was saved.
void PlayerCustomization::SetCompleteLook(int lookNo) {
    const int pentNo = lookNo == 0 ? 1 : lookNo == 1 ? 0 : 3;
    const int shirtNo = lookNo == 0 ? 1 : lookNo == 1 ? 2 : 3;
    PrefsHandler::UnlockPlayerPent(pentNo);
    PrefsHandler::UnlockPlayerShirt(shirtNo);
    SetPentNo(pentNo);
    SetShirtNo(shirtNo);
    PrefsHandler::UnlockPlayerFeet(1);
    SetFeetNo(1);
    UpdateLook();
}

void PlayerCustomization::Describe(platform::TypeBuilder<PlayerCustomization>& t) {
    using C = PlayerCustomization;
    t.Field("pent", &C::pent);
    t.Field("shirt", &C::shirt);
    t.Field("hairs", &C::hairs);
    t.Field("feet", &C::feet);
    t.Method<&C::SetPent>("SetPent");
    t.Method<&C::SetShirt>("SetShirt");
    t.Method<&C::SetHairs>("SetHairs");
    t.Method<&C::SetFeet>("SetFeet");
    t.Method<&C::SetDefaultLook>("SetDefaultLook");
    t.Method<&C::UpdateLook>("UpdateLook");
    t.Method<&C::SetPentNo>("SetPentNo");
    t.Method<&C::SetShirtNo>("SetShirtNo");
    t.Method<&C::SetHairsNo>("SetHairsNo");
    t.Method<&C::SetFeetNo>("SetFeetNo");
    t.Method<&C::SetCompleteLook>("SetCompleteLook");
}

}  // namespace game
