#pragma once
#include <string>

#include "ads/AdCallQueue.h"
#include "ads/AdOutcome.h"
#include "ads/SecondVideoNetwork.h"

namespace platform {

// A local stand-in for the second rewarded-video network. Every placement is ready once the
// network is initialised, unless the outcome says no fill or the network is offline; a show ends
// finished (Earned), skipped (ClosedEarly) or failed (Failed) after the watch time.
class SecondVideoSimulator final : public SecondVideoNetwork {
  public:
    void SetOutcome(AdOutcome outcome);
    AdOutcome outcome() const { return outcome_; }
    void SetWatchSeconds(double seconds) { watchSeconds_ = seconds; }
    void SetOfflineUntil(double realTime) { offlineUntil_ = realTime; }
    static constexpr double kOfflineSeconds = 10;

    const std::string& gameId() const { return gameId_; }
    int shownCount() const { return shown_; }

    void Initialize(const std::string& gameId) override;
    bool initialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
    void Poll(double realTime) override { queue_.Poll(realTime); }

  private:
    AdOutcome outcome_ = AdOutcome::Earned;
    double watchSeconds_ = 0, offlineUntil_ = -1;
    bool initialized_ = false;
    int shown_ = 0;
    std::string gameId_;
    AdCallQueue queue_;
};

}  // namespace platform
