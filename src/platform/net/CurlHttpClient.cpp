/*
 * Runs HTTP GET requests side by side on one libcurl multi handle, with no thread of its own. Get
 * sets a request up and returns a shared transfer at once; the network work happens in Poll, which
 * has to be called regularly until `done` is set. Each request lives in an Active owned by the
 * client, while the caller shares just the HttpTransfer, and letting go of that cancels the
 * request.
 */
#include "net/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// libcurl's global set-up is process-wide by its own design and must run once before any handle.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl keeps raw pointers to this object and its errorText, so it must stay at one address
// until its handle is released; that is why the list holds unique_ptrs. A null `easy` marks an
// entry as finished.
struct Active {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool overLimit = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& a = *static_cast<Active*>(user);
    const std::size_t n = size * count;
    // Counted here, as bytes arrive: a server's Content-Length is not trusted.
    if (a.body.size() + n > a.maxBytes) {
        // With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole, while one of 10
        // still fits.
        a.overLimit = true;
        return 0;  // ends the transfer with a write error
    }
    a.body.append(data, n);
    return n;
}

}  // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Active>> active;

    // The limit is tested first, because stopping in WriteBody also reaches here as a plain write
    // error. The body is handed over on success alone, so a 404 leaves an error text and no body.
    void Finish(Active& a, CURLcode code) {
        HttpResponse& r = a.transfer->response;
        curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (a.overLimit) {
            r.error = "body larger than the limit";
        } else if (code != CURLE_OK) {
            // libcurl does not fill the buffer for every failure, so the general text for the code
            // stands in when it is empty.
            r.error = a.errorText[0] ? a.errorText : curl_easy_strerror(code);
        } else if (r.status < 200 || r.status > 299) {
            r.error = "HTTP status " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body = std::move(a.body);
        }
        a.transfer->done = true;
    }

    void Release(Active& a) {
        // libcurl wants a handle taken out of the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, a.easy);
        curl_easy_cleanup(a.easy);
        a.easy = nullptr;
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Whoever still waits hears an answer instead of waiting for ever.
    for (auto& a : impl_->active) {
        a->transfer->response.error = "web client closed";
        a->transfer->done = true;
        impl_->Release(*a);
    }
    // Comes after the loop, since the easy handles must be out of the multi handle before it is
    // destroyed.
    curl_multi_cleanup(impl_->multi);
}

// Does not return null: a request that cannot start comes back already done, with its error set,
// so callers need just one way to check.
std::shared_ptr<HttpTransfer> CurlHttpClient::Get(const std::string& url) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->url = url;
    auto a = std::make_unique<Active>();
    a->transfer = transfer;
    a->maxBytes = limits_.maxBodyBytes;
    a->easy = curl_easy_init();
    if (!a->easy || !impl_->multi) {
        transfer->response.error = "web client unavailable";
        transfer->done = true;
        if (a->easy) curl_easy_cleanup(a->easy);
        return transfer;
    }
    CURL* e = a->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Only web addresses, before and after every redirect: no file:, no other scheme.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // Timeouts by clock, not by alarm signals: the game owns its process's signals.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Lets libcurl refuse early when the server announces too large a size; WriteBody covers the
    // answers that announce none or a wrong one.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorText);
    // This is how Poll finds its way from a finished handle back to the Active.
    curl_easy_setopt(e, CURLOPT_PRIVATE, a.get());
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        transfer->response.error = "web client refused the request";
        transfer->done = true;
        curl_easy_cleanup(e);
        return transfer;
    }
    // Moving the unique_ptr leaves the Active where it is, so the pointers given to libcurl above
    // stay valid.
    impl_->active.push_back(std::move(a));
    return transfer;
}

void CurlHttpClient::Poll() {
    Impl& m = *impl_;
    if (m.active.empty()) return;
    // Nobody waits for these any more: drop them before spending time on them.
    std::erase_if(m.active, [&](std::unique_ptr<Active>& a) {
        // A count of 1 means the client holds the last reference and no caller can read the
        // answer.
        if (a->transfer.use_count() > 1) return false;
        m.Release(*a);
        return true;
    });
    int running = 0;
    // Does what can be done now and returns without waiting for the network.
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* tag = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &tag);
        auto* a = reinterpret_cast<Active*>(tag);
        if (!a) continue;
        // The result is read before Release, because removing the handle makes msg invalid.
        m.Finish(*a, msg->data.result);
        m.Release(*a);
    }
    // Finished entries are erased after the loop, once no message can still lead to them.
    std::erase_if(m.active, [](const std::unique_ptr<Active>& a) { return a->easy == nullptr; });
}

// Counts requests Poll has not yet cleared away, including those whose callers let go since the
// last Poll.
std::size_t CurlHttpClient::InFlight() const {
    return impl_->active.size();
}

}  // namespace platform
