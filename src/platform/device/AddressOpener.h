#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens web addresses (a store page, a policy page) for the player. Only http and https addresses
// are opened; anything else is refused and logged. On a desktop the system's opener runs directly
// with the address as its one argument (never through a shell, so nothing in the address is
// interpreted); headless, the address is only logged.
class AddressOpener {
  public:
    enum class Mode { Log, System };

    AddressOpener() = default;
    ~AddressOpener();
    AddressOpener(const AddressOpener&) = delete;
    AddressOpener& operator=(const AddressOpener&) = delete;

    void SetMode(Mode mode) { mode_ = mode; }
    // Returns whether the address was accepted (and logged, or handed to the opener).
    bool Open(const std::string& address);
    // Every address accepted so far, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    // http:// or https:// (either case) followed by a host, and no control character or space.
    static bool IsWebAddress(std::string_view address);

  private:
    void ReapFinished();

    Mode mode_ = Mode::Log;
    std::vector<std::string> opened_;
    std::vector<int> children_;
};

}  // namespace platform
