#pragma once
#include <string>

namespace platform {
class SceneObject;
}

namespace game {

// The activities' message boxes carry their text on their first child: writes `message` there and
// shows the box. A missing box or text is skipped, so a level without one still plays on.
void ShowNotice(platform::SceneObject* box, const std::string& message);

}  // namespace game
