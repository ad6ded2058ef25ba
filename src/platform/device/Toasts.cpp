#include "device/Toasts.h"

#include "core/Log.h"

namespace platform {
namespace {
std::vector<std::string>& Kept() {
    static std::vector<std::string> shown;
    return shown;
}
}  // namespace

void Toasts::Show(const std::string& text, bool /*longDuration*/) {
    Log::Info("Toast: " + text);
    Kept().push_back(text);
}

const std::vector<std::string>& Toasts::Shown() {
    return Kept();
}

void Toasts::Clear() {
    Kept().clear();
}

}  // namespace platform
