/*
 * Chooses which child model fights as the opponent and tells the match about it. A rounds match
 * picks in Start, a survival run picks in OnEnable, and both hand over to Show. KarateManager must
 * have published itself and set its mode before this object wakes, because both methods read them.
 */
#include "activities/fightclub/KarateKid.h"

#include "activities/fightclub/KarateManager.h"
#include "anim/Animator.h"
#include "characters/IKAnimation.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {

// The caller guarantees that index names an existing child. The same index picks the portrait, so
// opponentRenders has to follow the child order.
void KarateKid::Show(int index) {
    platform::SceneObject& self = Owner();
    platform::SceneObject& chosen = self.Child(static_cast<std::size_t>(index));
    girlAnimator = chosen.GetComponent<platform::Animator>();
    KarateManager* match = KarateManager::Instance(engine());
    // Handed over before the models are switched, so code woken by the switch already finds the
    // new animator.
    if (match) match->opponent.playerAnimator = girlAnimator;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) self.Child(i).SetActive(&self.Child(i) == &chosen);
    if (match) match->SetOpponentRender(index);
}

void KarateKid::Start() {
    const KarateManager* match = KarateManager::Instance(engine());
    if (isPlayer || !match || match->karateFightMode != KarateFightMode::RoundsMode) return;
    const int count = static_cast<int>(Owner().ChildCount());
    // The upper bound is exclusive: with 4 children the pick is 0, 1 or 2.
    if (count == 0) return;
    // The last model is kept for survival runs; with one model that one fights.
    girlIndex = engine().random().Range(0, count - 1);
    Show(girlIndex);
}

void KarateKid::OnEnable() {
    const KarateManager* match = KarateManager::Instance(engine());
    if (isPlayer || !match || match->karateFightMode != KarateFightMode::SurvivalMode) return;
    const int count = static_cast<int>(Owner().ChildCount());
    if (count == 0) return;
    // girlIndex is a registered field and may arrive out of range, so it falls back to the first
    // model.
    if (girlIndex < 0 || girlIndex >= count) girlIndex = 0;
    Show(girlIndex);
    // The player keeps her eyes on whoever steps in.
    if (match->player.playerAnimator) {
        if (auto* ik = match->player.playerAnimator->Owner().GetComponent<IKAnimation>())
            ik->SetLookAtObject(girlAnimator ? girlAnimator->BoneTransform(platform::HumanBone::Head)
                                             : nullptr);
    }
    // From here girlIndex names the next opponent, not the one on show. With 3 models the order is
    // 0, 1, 2, 0.
    girlIndex = (girlIndex + 1) % count;
}

void KarateKid::PlayGirlAnimation(const std::string& animationName) {
    if (girlAnimator) girlAnimator->SetTrigger(std::string_view(animationName));
}

void KarateKid::Describe(platform::TypeBuilder<KarateKid>& t) {
    t.Field("isPlayer", &KarateKid::isPlayer);
    t.Field("girlIndex", &KarateKid::girlIndex);
    t.Field("girlAnimator", &KarateKid::girlAnimator);
    t.Method<&KarateKid::PlayGirlAnimation>("PlayGirlAnimation");
}

}  // namespace game
