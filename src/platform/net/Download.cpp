#include "net/Download.h"

#include <memory>
#include <utility>

#include "core/Engine.h"
#include "core/Wait.h"

namespace platform {

Task<HttpResponse> Download(std::string url) {
    HttpClient* client = Engine::Current().http();
    if (!client) {
        HttpResponse none;
        none.error = "no web client";
        co_return none;
    }
    // The sequence holds the transfer; if the sequence ends first, the client drops it.
    std::shared_ptr<HttpTransfer> transfer = client->Get(url);
    co_await WaitUntil([transfer] { return transfer->done; });
    co_return std::move(transfer->response);
}

}  // namespace platform
