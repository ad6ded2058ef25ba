#pragma once
#include <stdexcept>

namespace platform {

// Bad authored content (a scene, prefab, data asset or the build list). The message names the
// file, the JSON location and what is wrong, e.g.
//   scenes/menu.json: /objects/2/components/0/_UIManager: no object at path "HUD"
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
