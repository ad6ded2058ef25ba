/*
 * Writes one stored int into the Text beside it, once on enabling and again whenever the store
 * reports a change of its key; store_ and listener_ hold the subscription from OnEnable to
 * OnDisable.
 */
#include "screens/BalanceText.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace game {

void BalanceText::OnEnable() {
    store_ = &engine().Settings();
    listener_ = store_->KeyChanged().AddListener([this](std::string_view changed) { KeyChanged(changed); });
    // The listener hears only later changes, so the value as it stands, with whatever changed
    // while this was disabled, is drawn here.
    Show();
}

void BalanceText::OnDisable() {
    // The engine keeps its store for its whole life, so the one subscribed to is still there.
    if (store_) store_->KeyChanged().RemoveListener(listener_);
    store_ = nullptr;
}

void BalanceText::KeyChanged(std::string_view changed) {
    if (changed == key) Show();
}

void BalanceText::Show() {
    auto* text = Owner().GetComponent<platform::Text>();
    if (!text) {
        platform::Log::Error("BalanceText on " + Owner().Path() + ": no Text to show '" + key + "' in");
        return;
    }
    const platform::SettingsStore& store = store_ ? *store_ : engine().Settings();
    // The key's own default is the fallback for a key with nothing stored yet.
    text->text = std::to_string(store.GetInt(key, PrefsHandler::IntDefault(key)));
}

void BalanceText::Describe(platform::TypeBuilder<BalanceText>& t) {
    t.Field("key", &BalanceText::key);
}

}  // namespace game
