/*
 * Reads the machine's memory size and model name from small system files and keeps each answer in
 * an optional. A filled optional, whether read or set, stops any later read.
 */
#include "device/DeviceInfo.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace platform {
namespace {

std::string ReadSmallFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream text;
    // Copies to the end of the stream, needing no file size, which /proc files report as 0.
    text << in.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

int DeviceInfo::MemoryFromMeminfo(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        std::string unit;
        // "MemTotal: 16384000 kB" yields 16384000 / 1024 = 16000 megabytes; another unit or a
        // negative number yields 0.
        if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes < 0) return 0;
        const long long mb = kilobytes / 1024;
        return mb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(mb);
    }
    return 0;
}

int DeviceInfo::systemMemorySize() {
    // A result of 0 is kept too, so a failed read is not retried.
    if (!memory_) memory_ = MemoryFromMeminfo(ReadSmallFile("/proc/meminfo"));
    return *memory_;
}

std::string DeviceInfo::deviceModel() {
    if (!model_) {
        std::string name = Trimmed(ReadSmallFile("/sys/devices/virtual/dmi/id/product_name"));
        model_ = name.empty() ? "Desktop" : name;
    }
    return *model_;
}

}  // namespace platform
