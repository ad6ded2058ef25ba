#pragma once
#include <string>

#include "ui/Strings.h"

namespace platform {
class SceneObject;
}

namespace game {

// The activities' message boxes carry their text on their first child: writes `message` there and
// shows the box (a key of the string tables shows its text, args filling its slots). A missing box or text is
// skipped, so a level without one still plays on.
void ShowNotice(platform::SceneObject* box, const std::string& message,
                const platform::Strings::Args& args = {});

}  // namespace game
