/*
 * Tests the limits on JSON text, URL encoding, PNG encoding and decoding, and downloads as a
 * waiting routine sees them. The first three compare direct results and need no engine. The
 * download test uses the engine fixture because answers reach the routine while frames run, and it
 * swaps the engine's web client to bring about different failures.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "core/Component.h"
#include "net/CurlHttpClient.h"
#include "net/Download.h"
#include "net/JsonLimits.h"
#include "net/PngImage.h"
#include "net/UrlEncode.h"

namespace {

TEST(JsonLimitsTest, CountsNestingOutsideStringsAndTheSize) {
    // At most 64 characters and 3 levels, with objects and arrays counted alike: {"a":[[1]]} is
    // one brace and two brackets deep, which is 3 and passes, while one more bracket makes 4 and
    // fails.
    const platform::JsonLimits limits{64, 3};
    struct Case {
        std::string text;
        bool within;
    };
    const Case cases[] = {
        {R"({"a":[[1]]})", true},
        {R"({"a":[[[1]]]})", false},
        {R"({"a":"[[[[[[{{{{"})", true},          // brackets in a string do not nest
        {R"({"a":"\"[[[[", "b":[1]})", true},     // nor after an escaped quote
        {R"({"a":"\\", "b":[[[[1]]]]})", false},  // an escaped backslash ends the string
        {R"([1],[2],[3],[4])", true},             // depth, not count
        {std::string(65, ' '), false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::JsonWithinLimits(c.text, limits), c.within) << c.text;
}

TEST(UrlEncodeTest, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(platform::UrlEncode("com.game-a_b~1"), "com.game-a_b~1");
    // Dots are kept even in "/../"; only the slashes around them are encoded.
    EXPECT_EQ(platform::UrlEncode("a b&id=x/../?#%"), "a%20b%26id%3Dx%2F..%2F%3F%23%25");
    // One character of three UTF-8 bytes becomes three escapes, in upper-case hex.
    EXPECT_EQ(platform::UrlEncode("\xE4\xB8\xAD"), "%E4%B8%AD");
}

TEST(PngImageTest, DecodesWholePicturesWithinTheBoundsOnly) {
    platform::PngImage small;
    small.width = 3;
    small.height = 2;
    // Four bytes per pixel, so 3 by 2 pixels take 24 bytes.
    small.rgba.assign(3 * 2 * 4, 7);
    const std::string bytes = small.Encode();
    const auto decoded = platform::PngImage::Decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->rgba, small.rgba);

    platform::PngImage wide;
    // One pixel too wide but only one high, so the length of a side is what gets it refused, not
    // the amount of data.
    wide.width = platform::PngImage::kMaxSide + 1;
    wide.height = 1;
    wide.rgba.assign(static_cast<std::size_t>(wide.width) * 4, 0);
    std::string why;
    EXPECT_FALSE(platform::PngImage::Decode(wide.Encode(), &why));
    EXPECT_EQ(why, "picture larger than the limit");
    // A picture cut off halfway is refused outright, not returned in part.
    EXPECT_FALSE(platform::PngImage::Decode(bytes.substr(0, bytes.size() / 2)));
    EXPECT_FALSE(platform::PngImage::Decode("not a picture"));
}

class DownloadTest : public testing_support::EngineFixture {};

struct Fetcher : platform::Component {
    // Empty until an answer arrives, which keeps "still waiting" apart from "answered with an
    // error".
    std::optional<platform::HttpResponse> got;
    // Takes the URL by value so that the coroutine holds its own copy; a reference to the caller's
    // temporary could dangle once the routine is suspended.
    platform::Routine Fetch(std::string url) {
        platform::Task<platform::HttpResponse> download = platform::Download(engine(), std::move(url));
        got = co_await download;
    }
};

TEST_F(DownloadTest, RefusedSchemesAndAClosedClientAnswerWithAnError) {
    engine().SetHttp(std::make_unique<platform::CurlHttpClient>());
    auto& f = engine().CreateObject("Fetcher").AddComponent<Fetcher>();
    f.StartRoutine(f.Fetch("file:///etc/passwd"));
    ASSERT_TRUE(RunUntil([&] { return f.got.has_value(); }, 5));
    EXPECT_FALSE(f.got->ok);
    EXPECT_TRUE(f.got->body.empty());

    // A local listener that never answers keeps the transfer in flight until the client goes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    // The port was left at 0, so bind picked a free one; this reads back which, for the URL below.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    f.got.reset();
    f.StartRoutine(f.Fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"));
    Frames(5);
    EXPECT_FALSE(f.got.has_value());
    // Removes the client in mid-transfer. The waiting routine must still be resumed with an error,
    // here within the next frame.
    engine().SetHttp(nullptr);
    Frame();
    ASSERT_TRUE(f.got.has_value());
    EXPECT_EQ(f.got->error, "web client closed");
    close(listener);

    // Cleared so that RunUntil waits for the new answer and does not stop at the previous one.
    f.got.reset();
    f.StartRoutine(f.Fetch("http://127.0.0.1:9/"));
    ASSERT_TRUE(RunUntil([&] { return f.got.has_value(); }, 1));
    EXPECT_EQ(f.got->error, "no web client");
}

}  // namespace
