#include "engine/net/HttpClient.h"

#if defined(__EMSCRIPTEN__)
#include "engine/net/web/FetchWorker.h"
#else
#include "engine/net/curl/CurlWorker.h"
#endif

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {
namespace {
HttpClient* g_current = nullptr;
} // namespace

struct HttpClient::Request {
    HttpResult result;                 // written by the worker before `finished`
    std::atomic<bool> finished{false}; // released by the worker, acquired by Pump
    TaskSource<HttpResult> source;     // main thread only
};

HttpClient::HttpClient() : _worker(std::make_unique<HttpWorker>()) {}

HttpClient::~HttpClient() {
    _worker.reset(); // every request has finished (or been cancelled) once the thread is gone
    Pump();
    if (g_current == this) {
        g_current = nullptr;
    }
}

Task<HttpResult> HttpClient::Get(std::string url, std::chrono::milliseconds timeout) {
    auto request = std::make_unique<Request>();
    Request* r = request.get();
    Task<HttpResult> task = r->source.GetTask();
    _requests.push_back(std::move(request));
    _worker->Get(std::move(url),
                 static_cast<long>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0)),
                 [r](HttpResult result) {
                     r->result = std::move(result);
                     r->finished.store(true, std::memory_order_release);
                 });
    return task;
}

void HttpClient::Pump() {
    // Completing a source runs no code (awaiters poll), so the list cannot change under us.
    std::erase_if(_requests, [](const std::unique_ptr<Request>& r) {
        if (!r->finished.load(std::memory_order_acquire)) {
            return false;
        }
        r->source.SetResult(std::move(r->result));
        return true;
    });
}

std::size_t HttpClient::FinishedCount() const {
    return static_cast<std::size_t>(std::count_if(_requests.begin(), _requests.end(), [](const auto& r) {
        return r->finished.load(std::memory_order_acquire);
    }));
}

HttpClient* HttpClient::Current() {
    return g_current;
}

HttpClient* HttpClient::SetCurrent(HttpClient* client) {
    return std::exchange(g_current, client);
}

} // namespace engine
