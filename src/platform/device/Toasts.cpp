/*
 * Logs each message, then appends it to the shown list.
 */
#include "device/Toasts.h"

#include "core/Log.h"

namespace platform {

void Toasts::Show(const std::string& text, bool /*longDuration*/) {
    Log::Info("Toast: " + text);
    shown_.push_back(text);
}

}  // namespace platform
