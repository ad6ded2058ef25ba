#pragma once

namespace platform {

// The engine's slot for web requests. The engine holds at most one client and polls it once per
// frame, so its callbacks arrive on the main thread between frames' hooks.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Advances transfers in flight and delivers the finished ones' callbacks.
    virtual void Poll() = 0;
};

}  // namespace platform
