/*
 * Requests the storage permission at Start and logs the state that the request returns, with a
 * fixed sentence when granted and the state's name otherwise.
 */
#include "services/Permission_Call.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "device/Permissions.h"
#include "reflect/Reflection.h"

namespace game {

void Permission_Call::Start() {
    using State = platform::Permissions::State;
    const State state = engine().permissions().Request(kStoragePermission);
    if (state == State::Granted)
        platform::Log::Info("We have permission to access external storage!");
    else
        platform::Log::Info(std::string("Permission state: ") + platform::Permissions::Name(state));
}

// Nothing to register: the permission name is a constant.
void Permission_Call::Describe(platform::TypeBuilder<Permission_Call>& /*t*/) {}

}  // namespace game
