#pragma once
// CurlWorker: the desktop transport behind HttpClient. One worker thread drives a libcurl multi
// handle; each request is an easy handle of its own (CURLOPT_NOSIGNAL, CURLOPT_TIMEOUT_MS, an
// error buffer, the body discarded), so requests run side by side and a slow one holds up no
// other. The thread starts with the first request.
//
// CurlWorker DOES NOT deliver anything to the main thread: its callback runs on the worker
// thread, and the caller hands the result over (HttpClient does, in Pump).
#include "engine/net/HttpResult.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::curl {

class CurlWorker {
public:
    // Called once per request, on the worker thread (or at once on the caller's thread when the
    // request cannot even be started).
    using Done = std::function<void(HttpResult)>;

    CurlWorker();
    // Abandons the transfers still running (their callbacks get "the request was cancelled"),
    // then joins the thread.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Queues a GET of `url`; `timeoutMs` ≤ 0 waits for ever. Call from the thread that owns the
    // worker (it starts the worker thread on first use).
    void Get(std::string url, long timeoutMs, Done done);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::curl
