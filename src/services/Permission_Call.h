#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Asks for the storage permission when its scene starts and logs the answer; nothing depends on it.
class Permission_Call : public platform::Component {
  public:
    static constexpr const char* kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    void Start() override;

    static void Describe(platform::TypeBuilder<Permission_Call>& t);
};

}  // namespace game
