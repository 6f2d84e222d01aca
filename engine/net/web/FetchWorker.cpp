/*
 * Runs GET requests through Emscripten's fetch and hands each outcome to its callback. Get records
 * a transfer and starts the fetch; OnSuccess and OnError turn the browser's answer into a result,
 * and Report either stores it, drops it or passes it to Complete, which closes the fetch and calls
 * back. The starting and closing flags decide between these, since callbacks can arrive while a
 * fetch is being started or closed.
 */
#include "engine/net/web/FetchWorker.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <optional>
#include <utility>

namespace engine::web {

struct FetchWorker::Impl {
    struct Transfer {
        Impl* owner = nullptr;
        Done done;
        long timeoutMs = 0;
        double startedMs = 0;
        emscripten_fetch_t* fetch = nullptr; // set once emscripten_fetch has returned
        bool starting = true;                // inside emscripten_fetch: callbacks wait in `early`
        bool closing = false;                // we close it: its callbacks are ignored
        std::optional<HttpResult> early;
    };
    std::list<Transfer> transfers; // stable addresses: each fetch's userData points at its own

    // Closes the fetch, forgets the transfer and reports its result.
    void Complete(Transfer* t, HttpResult result) {
        // Moved out first because removing the transfer destroys it. The callback runs last, when
        // the list is already consistent.
        Done done = std::move(t->done);
        // Closing an unfinished fetch calls its onerror; with the flag set, Report ignores that
        // call and the request is not reported twice.
        t->closing = true;
        emscripten_fetch_close(t->fetch);
        transfers.remove_if([t](const Transfer& other) { return &other == t; });
        done(std::move(result));
    }

    static void Report(emscripten_fetch_t* fetch, HttpResult result) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->closing) {
            return;
        }
        // Completing now would close the fetch and destroy the transfer while Get still uses both,
        // so the result waits for Get.
        if (t->starting) {
            t->early = std::move(result);
            return;
        }
        t->owner->Complete(t, std::move(result));
    }

    static void OnSuccess(emscripten_fetch_t* fetch) {
        HttpResult result;
        result.success = true;
        result.status = fetch->status;
        Report(fetch, std::move(result));
    }

    static void OnError(emscripten_fetch_t* fetch) {
        const auto* t = static_cast<const Transfer*>(fetch->userData);
        HttpResult result;
        if (fetch->status != 0) {
            result.success = true; // the server answered; an error status is still an answer
            // Emscripten reports statuses such as 404 through onerror: that gives success with
            // status 404. Status 0 means no answer came.
            result.status = fetch->status;
        } else if (t->timeoutMs > 0 &&
                   emscripten_get_now() - t->startedMs >= static_cast<double>(t->timeoutMs)) {
            result.error = fmt::format("Operation timed out after {} milliseconds", t->timeoutMs);
        } else {
            result.error = "the request failed (network error, or the server does not allow this page)";
        }
        Report(fetch, std::move(result));
    }
};

FetchWorker::FetchWorker() : _impl(std::make_unique<Impl>()) {}

FetchWorker::~FetchWorker() {
    // Complete removes the front transfer each time, so the loop ends once every callback has been
    // given its cancellation.
    while (!_impl->transfers.empty()) {
        HttpResult cancelled;
        cancelled.error = "the request was cancelled";
        _impl->Complete(&_impl->transfers.front(), std::move(cancelled));
    }
}

void FetchWorker::Get(std::string url, long timeoutMs, Done done) {
    // Without this check the browser would resolve a relative URL against the page's address.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        HttpResult bad;
        bad.error = fmt::format("URL using bad/illegal format or missing URL: '{}'", url);
        done(std::move(bad));
        return;
    }
    Impl::Transfer& t = _impl->transfers.emplace_back();
    t.owner = _impl.get();
    t.done = std::move(done);
    // A negative limit would turn into a huge unsigned one below; 0 means no timeout.
    t.timeoutMs = std::max(timeoutMs, 0L);
    t.startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // REPLACE skips the lookup in IndexedDB, so the request goes out to the network.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(t.timeoutMs);
    attr.userData = &t;
    attr.onsuccess = &Impl::OnSuccess;
    attr.onerror = &Impl::OnError;
    t.fetch = emscripten_fetch(&attr, url.c_str());
    // From here on callbacks complete the transfer directly; one that came earlier has left its
    // result in early, handled next.
    t.starting = false;
    if (t.early || !t.fetch) {
        HttpResult result = t.early.value_or(HttpResult{});
        if (!t.early) {
            result.error = "the request could not be started";
        }
        _impl->Complete(&t, std::move(result));
    }
}

} // namespace engine::web
