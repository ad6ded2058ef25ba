#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// What one finished request gave: the body when the transfer completed with a 2xx status,
// otherwise a short error text (transport fault, timeout, status, size limit).
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

// Bounds every request keeps, so a slow, endless or hostile server costs the game nothing but the
// wait.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    // Slower than this many bytes a second for lowSpeedSeconds ends the transfer.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 5;
    long maxRedirects = 3;
    std::size_t maxBodyBytes = std::size_t{4} << 20;
};

// A request in flight. `done` turns true (once) in a Poll, with `response` filled.
struct HttpTransfer {
    std::string url;
    bool done = false;
    HttpResponse response;
};

// The engine's slot for web requests. The engine holds at most one client and polls it once per
// frame, so transfers finish on the main thread between frames' hooks; nothing ever waits on the
// network inside a frame.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Starts a GET. The caller keeps the transfer while it cares for the answer; a transfer nobody
    // else holds any more is abandoned at the next Poll.
    virtual std::shared_ptr<HttpTransfer> Get(const std::string& url) = 0;
    // Advances transfers in flight and marks the finished ones done.
    virtual void Poll() = 0;
    // Transfers still in flight.
    virtual std::size_t InFlight() const = 0;
};

}  // namespace platform
