#include "net/Download.h"

#include <memory>
#include <utility>

#include "core/Engine.h"
#include "core/Wait.h"

namespace platform {

Task<HttpResponse> Download(Engine& engine, std::string url) {
    HttpClient* client = engine.http();
    if (!client) {
        HttpResponse none;
        none.error = "no web client";
        co_return none;
    }
    // The sequence holds the transfer; if the sequence ends first, the client drops it.
    std::shared_ptr<HttpTransfer> transfer = client->Get(url);
    // A named awaiter with a plain pointer: this compiler may destroy a temporary inside a co_await
    // expression twice, which would release the transfer early. The frame's `transfer` keeps it.
    HttpTransfer* const watched = transfer.get();
    WaitAwaiter finished = WaitUntil([watched] { return watched->done; });
    co_await finished;
    HttpResponse response = std::move(transfer->response);
    co_return response;
}

}  // namespace platform
