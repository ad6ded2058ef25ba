#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Component.h"
#include "net/Pinger.h"

namespace platform {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A connectivity check by ping. The answer is true when the reply came within timeOut seconds and
// took under kMaxReplyMs. Each ping keeps its own waiting time, so two at once do not shorten each
// other's wait.
class CheckInternetPing_Varnok : public platform::Component {
  public:
    using Action = std::function<void(bool, const platform::PingProbe&)>;

    // The live one in `engine`'s world; nullptr when there is none.
    static CheckInternetPing_Varnok* _instance(const platform::Engine& engine);

    float timeOut = 1;
    // The time waited by the latest ping so far (each ping decides on its own).
    float tempTime = 0;
    bool busy = false;
    // The address CheckInternetConnection pings: a public name server that answers pings.
    std::string connectionCheckAddress = "1.1.1.1";

    static constexpr int kMaxReplyMs = 120;

    // One check at a time: a call while one is under way is dropped and never answered.
    void CheckInternetConnection(Action action);
    void CheckPing(const std::string& ip, Action action);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<CheckInternetPing_Varnok>& t);

  private:
    platform::Routine StartPing(std::string ip, Action action, bool connectionCheck);
    void PingFinished(const platform::PingProbe& p, double waited, const Action& action,
                      bool connectionCheck);
};

}  // namespace game
