#pragma once
// HttpClient: GET requests with a timeout that run off the main thread and report back on it.
//
//     engine::HttpClient http;
//     engine.AddSystem(http);                     // delivers finished requests each frame
//     engine::HttpClient::SetCurrent(&http);
//     ...
//     engine::HttpResult r = co_await http.Get(url, std::chrono::milliseconds(3000)); // in a routine
//
// Requests run on a worker thread (libcurl on the desktop), side by side; the answer's body is
// read and thrown away, only the outcome is kept. Finished requests wait for the main thread:
// Pump() completes their Tasks, in the order the requests were made. The client is an
// EngineSystem whose BeginFrame pumps, so a routine awaiting a request resumes in the routine pass
// of the first frame that begins after the request finished. Without an Engine, call Pump().
//
// Destroying the client cancels the requests still running, stops its thread and completes their
// Tasks with the failure "the request was cancelled".
//
// HttpClient DOES NOT: send bodies or headers, follow redirects, retry, or speak anything but
//   http and https; throw. Use it from the main thread only.
#include "engine/net/HttpResult.h"
#include "engine/routines/Task.h"
#include "engine/time/EngineSystem.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
// The transport, chosen at build time: libcurl on the desktop, the browser's fetch in the page.
#if defined(__EMSCRIPTEN__)
namespace web {
class FetchWorker;
}
using HttpWorker = web::FetchWorker;
#else
namespace curl {
class CurlWorker;
}
using HttpWorker = curl::CurlWorker;
#endif

class HttpClient final : public EngineSystem {
public:
    HttpClient();
    ~HttpClient() override;

    // Starts a GET of `url`; the request fails once `timeout` has passed without a complete
    // answer (a timeout of zero or less waits for ever). An invalid URL is a failed request.
    Task<HttpResult> Get(std::string url, std::chrono::milliseconds timeout);

    // Completes the Tasks of the requests that have finished; main thread only.
    void Pump();
    void BeginFrame() override { Pump(); }

    std::size_t PendingCount() const { return _requests.size(); } // made and not yet delivered
    std::size_t FinishedCount() const;                            // finished, waiting for Pump

    // The client game code uses; nullptr until one is installed.
    static HttpClient* Current();
    // Installs `client` (not owned; nullptr uninstalls) and returns the previous one. A client
    // being destroyed uninstalls itself.
    static HttpClient* SetCurrent(HttpClient* client);

private:
    struct Request;
    std::vector<std::unique_ptr<Request>> _requests; // in the order they were made
    std::unique_ptr<HttpWorker> _worker;
};

} // namespace engine
