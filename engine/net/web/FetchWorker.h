#pragma once
// FetchWorker: the browser's transport behind HttpClient, on emscripten_fetch (the page's
// XMLHttpRequest): each request is a GET loaded into memory and thrown away, with the client's
// timeout. The browser runs the transfers; their callbacks come on the main thread between
// frames, and HttpClient hands the results over in Pump as on the desktop.
//
// A failed request with status 0 that took at least its timeout is reported as a timeout; any
// other failure without a status as a network error (the browser tells no more, and a page may
// not reach another origin unless that origin allows it).
//
// FetchWorker DOES NOT: run off the main thread; work under node (there every request fails).
#include "engine/net/HttpResult.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::web {

class FetchWorker {
public:
    using Done = std::function<void(HttpResult)>;

    FetchWorker();
    // Cancels the transfers still running; their callbacks get "the request was cancelled".
    ~FetchWorker();
    FetchWorker(const FetchWorker&) = delete;
    FetchWorker& operator=(const FetchWorker&) = delete;

    // Starts a GET of `url`; `timeoutMs` ≤ 0 waits for ever.
    void Get(std::string url, long timeoutMs, Done done);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::web
