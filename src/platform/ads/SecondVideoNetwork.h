#pragma once
#include <functional>
#include <string>

namespace platform {

// The second rewarded-video network: videos by placement name, each show answered with how it
// ended. Results arrive on the main thread.
class SecondVideoNetwork {
  public:
    enum class ShowResult { Failed, Skipped, Finished };

    virtual ~SecondVideoNetwork() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool initialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
    // Called by the engine at the start of every frame: delivers the results that are due.
    virtual void Poll(double realTime) = 0;
};

}  // namespace platform
