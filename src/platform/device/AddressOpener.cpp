#include "device/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "core/Log.h"

extern char** environ;

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// The address as a log line may show it: control characters would break the line apart.
std::string Printable(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

AddressOpener::~AddressOpener() {
    ReapFinished();
}

bool AddressOpener::IsWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (address.size() == rest || address[rest] == '/') return false;  // no host
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool AddressOpener::Open(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Error("OpenURL refused, not an http or https address: \"" + Printable(address) + "\"");
        return false;
    }
    opened_.push_back(address);
    Log::Info("OpenURL: " + address);
    if (mode_ == Mode::Log) return true;
    ReapFinished();
    // The opener gets the address as one argument of its own; no shell sees it.
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("OpenURL: could not start " + program + " (error " + std::to_string(rc) + ")");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void AddressOpener::ReapFinished() {
    // The opener hands the address on and exits; collect it so no finished child lingers.
    std::erase_if(children_, [](int pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace platform
