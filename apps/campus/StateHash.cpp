/*
 * Folds the lines seen during a run, then the settings, the object tree and the log, into one
 * 64-bit value that depends on the order of feeding as well as the content.
 */
#include "StateHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace campus {
namespace {

using Fnv = StateHash::Fnv;

// Parents come before their children, in child order, so reordering siblings normally changes the
// hash.
void HashObject(Fnv& h, const platform::SceneObject& o) {
    h.Text(o.name);
    const bool active = o.activeSelf();
    h.Bytes(&active, 1);
    const platform::Transform& t = o.transform();
    const platform::Vec3 p = t.position();
    const platform::Quat r = t.rotation();
    const platform::Vec3 s = t.localScale;
    // Floats are hashed by their bytes, so the slightest difference counts, and even 0 and -0
    // differ.
    const float values[] = {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z};
    h.Bytes(values, sizeof values);
    for (const auto* text : o.GetComponents<platform::Text>()) h.Text(text->text);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) HashObject(h, o.Child(i));
}

}  // namespace

void StateHash::Fnv::Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h_ ^= p[i];
        h_ *= 0x100000001b3ull;
    }
}

void StateHash::Fnv::Text(std::string_view s) {
    // Widened to 64 bits so that the length takes eight bytes whatever the size of size_t.
    const std::uint64_t n = s.size();
    Bytes(&n, sizeof n);
    Bytes(s.data(), s.size());
}

std::uint64_t StateHash::Finish(platform::Engine& engine) const {
    // Working on a copy leaves seen_ untouched, so more lines can be added afterwards.
    Fnv h = seen_;
    for (const auto& e : engine.Settings().Entries()) {
        h.Text(e.key);
        h.Text(e.text);
    }
    for (const auto& root : engine.Roots()) HashObject(h, *root);
    for (const auto& line : platform::Log::Lines()) h.Text(line.text);
    return h.value();
}

std::string HashText(std::uint64_t hash) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace campus
