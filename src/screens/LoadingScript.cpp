#include "screens/LoadingScript.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "progress/GameTexts.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {
namespace {
// An index from 0 to size - 2: the last entry is never picked, and a list of one gives entry 0.
template <class T>
const T* Pick(platform::Engine& engine, const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    const int last = static_cast<int>(list.size()) - 1;
    return &list[static_cast<std::size_t>(engine.random().Range(0, last))];
}
}  // namespace

void LoadingScript::OnEnable() {
    if (const auto* backdrop = Pick(engine(), loadingBackgrounds)) {
        if (auto* image = Owner().GetComponent<platform::Image>()) image->sprite = *backdrop;
    }
    if (const auto* tip = Pick(engine(), tips); tip && tipText) tipText->Show(texts::kTip, {{"tip", *tip}});
}

void LoadingScript::Describe(platform::TypeBuilder<LoadingScript>& t) {
    t.Field("loadingBackgrounds", &LoadingScript::loadingBackgrounds);
    t.Field("tips", &LoadingScript::tips);
    t.Field("tipText", &LoadingScript::tipText);
}

}  // namespace game
