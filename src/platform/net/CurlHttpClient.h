#pragma once
#include <memory>
#include <string>

#include "net/HttpClient.h"

namespace platform {

// Web requests through libcurl's multi interface. Poll advances every transfer without waiting
// (curl_multi_perform only, never a wait or poll on the sockets). Every request is held to http and
// https, also across redirects, to a few redirects, to connect, total and low-speed timeouts and to
// a body size counted as it arrives; anything but a 2xx status is an error.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpTransfer> Get(const std::string& url) override;
    void Poll() override;
    std::size_t InFlight() const override;

    const HttpLimits& limits() const { return limits_; }

  private:
    struct Impl;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
