/*
 * Checks the ping-based connection test, the ICMP pinger beneath it and the storage permission
 * log. Most ping tests use a scripted pinger, which replies at a chosen engine time with a chosen
 * millisecond figure, so waits and limits can be checked exactly. CheckPing runs any number of
 * waits side by side, while CheckInternetConnection allows one at a time and drops the rest. The
 * IcmpPingTest cases use the real pinger and skip themselves where the system's socket rules do
 * not suit them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "core/Log.h"
#include "device/Permissions.h"
#include "net/IcmpPinger.h"
#include "net/ScriptedPinger.h"
#include "services/CheckInternetPing_Varnok.h"
#include "services/Permission_Call.h"

namespace {
using game::CheckInternetPing_Varnok;

struct Answer {
    bool result;
    double at;  // real time of the engine when answered
};

class ConnectivityTest : public testing_support::EngineFixture {
  protected:
    ConnectivityTest() {
        // The raw pointer is taken before ownership moves to the engine. It stays valid as long as
        // the engine keeps this pinger.
        auto owned = std::make_unique<platform::ScriptedPinger>();
        pinger = owned.get();
        engine().SetPinger(std::move(owned));
        checker = &engine().CreateObject("Connectivity").AddComponent<CheckInternetPing_Varnok>();
    }
    // The returned callback holds a reference to the vector, so the vector must live until the
    // last answer that can still arrive.
    CheckInternetPing_Varnok::Action Record(std::vector<Answer>& into) {
        return [this, &into](bool result, const platform::PingProbe&) {
            into.push_back({result, clock().realTime});
        };
    }

    platform::ScriptedPinger* pinger = nullptr;
    CheckInternetPing_Varnok* checker = nullptr;
};

TEST_F(ConnectivityTest, ReplyCountsOnlyWhenFastEnough) {
    struct Case {
        int reportedMs;
        bool result;
    };
    // The limit is strict: 119 ms passes, 120 ms does not. The figure judged is the one the pinger
    // reports, not the arrival time, since each reply comes after 0.2 s, or 200 ms, and the fast
    // ones still count.
    const Case cases[] = {{5, true}, {119, true}, {120, false}, {130, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reportedMs);
        const std::string ip = "10.0.0." + std::to_string(c.reportedMs);
        pinger->Answer(ip, 0.2, c.reportedMs);
        std::vector<Answer> answers;
        checker->CheckPing(ip, Record(answers));
        RunSeconds(0.5);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].result, c.result);
    }
}

TEST_F(ConnectivityTest, ASilentNetworkAnswersFalseAfterTheTimeOut) {
    std::vector<Answer> answers;
    const double start = clock().realTime;
    // Nothing is scripted for this address, so no reply comes and only the time-out can end the
    // wait.
    checker->CheckPing("10.0.0.1", Record(answers));
    RunSeconds(0.95);
    EXPECT_TRUE(answers.empty()) << "still waiting";
    RunSeconds(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].result);
    EXPECT_NEAR(answers[0].at - start, checker->timeOut, 3 * frameTime);
}

TEST_F(ConnectivityTest, ASecondConnectionCheckWhileOneWaitsIsDropped) {
    pinger->Answer(checker->connectionCheckAddress, 0.3, 20);
    pinger->Answer("10.0.0.2", 0.1, 20);
    std::vector<Answer> first, second, other, third;
    checker->CheckInternetConnection(Record(first));
    checker->CheckInternetConnection(Record(second));
    // A plain ping ending meanwhile does not free the connection check.
    checker->CheckPing("10.0.0.2", Record(other));
    RunSeconds(0.2);
    ASSERT_EQ(other.size(), 1u);
    // Only 0.2 s have passed and the first check's reply is due at 0.3 s, so this request is
    // dropped like the one before it.
    checker->CheckInternetConnection(Record(second));
    RunSeconds(0.3);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].result);
    EXPECT_TRUE(second.empty()) << "a dropped check is never answered";
    // Two were sent: the first connection check and the plain ping. A dropped check sends nothing.
    EXPECT_EQ(pinger->sentCount(), 2);

    checker->CheckInternetConnection(Record(third));
    RunSeconds(0.5);
    EXPECT_EQ(third.size(), 1u) << "once the first is answered, the next check runs";
}

TEST_F(ConnectivityTest, TwoPingsAtOnceEachKeepTheirOwnWait) {
    pinger->Answer("10.0.0.3", 0.7, 20);
    std::vector<Answer> silent, late;
    const double start = clock().realTime;
    checker->CheckPing("10.0.0.4", Record(silent));
    RunSeconds(0.5);
    checker->CheckPing("10.0.0.3", Record(late));
    RunSeconds(1.0);
    ASSERT_EQ(silent.size(), 1u);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NEAR(silent[0].at - start, 1.0, 3 * frameTime);
    EXPECT_TRUE(late[0].result) << "its reply came 0.7 s into its own 1 s wait";
}

TEST(IcmpPingTest, LoopbackAnswersTrue) {
    if (!platform::IcmpPinger::Available()) {
        std::ifstream range("/proc/sys/net/ipv4/ping_group_range");
        std::string low, high;
        range >> low >> high;
        GTEST_SKIP() << "this system forbids unprivileged ICMP echo sockets (net.ipv4.ping_group_range = "
                     << low << " " << high << ")";
    }
    platform::Engine engine;
    auto& checker = engine.CreateObject("Connectivity").AddComponent<CheckInternetPing_Varnok>();
    std::vector<bool> answers;
    checker.CheckPing("127.0.0.1",
                      [&](bool result, const platform::PingProbe&) { answers.push_back(result); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The reply comes from the system in real time, so the loop really sleeps. Each turn sleeps at
    // least 1 ms and advances the engine by 1 ms, so the engine's time-out cannot run ahead of the
    // real wait.
    while (answers.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Tick(0.001);
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]);
}

// Counterpart of the loopback test: where sockets are forbidden, the probe comes back already
// finished, with a time of -1 and an error naming the setting to look at.
TEST(IcmpPingTest, ForbiddenSocketsAnswerAtOnceAsUnavailable) {
    if (platform::IcmpPinger::Available()) GTEST_SKIP() << "ICMP echo sockets are allowed here";
    platform::IcmpPinger pinger;
    const auto probe = pinger.Send("127.0.0.1");
    EXPECT_TRUE(probe->isDone);
    EXPECT_TRUE(probe->unavailable);
    EXPECT_EQ(probe->time, -1);
    EXPECT_NE(probe->error.find("ping_group_range"), std::string::npos) << probe->error;
}

TEST(IcmpPingTest, OnlyNumericAddressesAreSent) {
    platform::IcmpPinger pinger;
    // A host name, an address with trailing text, an empty string and an IPv6 address are refused
    // alike. This holds with or without socket permission, so there is no skip, and unavailable
    // stays false to keep a bad address apart from a forbidden socket.
    for (const char* address : {"localhost", "127.0.0.1; reboot", "", "::1"}) {
        const auto probe = pinger.Send(address);
        EXPECT_TRUE(probe->isDone) << address;
        EXPECT_FALSE(probe->unavailable) << address;
        EXPECT_EQ(probe->error, "not a numeric IPv4 address") << address;
    }
}

class PermissionCallTest : public testing_support::EngineFixture {};

TEST_F(PermissionCallTest, LogsTheStorageAnswer) {
    using State = platform::Permissions::State;
    // The case without a set answer must come first. Answers stay with the engine for the rest of
    // the test, so after a Denied the default could no longer be seen.
    const std::pair<std::optional<State>, std::string> cases[] = {
        {std::nullopt, "We have permission to access external storage!"},
        {State::Denied, "Permission state: Denied"},
        {State::ShouldAsk, "Permission state: ShouldAsk"},
    };
    for (const auto& [answer, line] : cases) {
        SCOPED_TRACE(line);
        // Lines from the previous case would otherwise still be in the log.
        platform::Log::Clear();
        if (answer) engine().permissions().SetAnswer(game::Permission_Call::kStoragePermission, *answer);
        engine().CreateObject("Permissions").AddComponent<game::Permission_Call>();
        Frame();
        EXPECT_TRUE(platform::Log::Contains(line));
    }
}

}  // namespace
