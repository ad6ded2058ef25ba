#pragma once
#include <string>

#include "core/Task.h"
#include "net/HttpClient.h"

namespace platform {

class Engine;

// A GET a timed sequence awaits: `HttpResponse r = co_await Download(engine(), url);`. It waits frame by
// frame for the engine's web client; with no client set it answers at once with an error.
Task<HttpResponse> Download(Engine& engine, std::string url);

}  // namespace platform
