/*
 * Performs HTTP GETs on a background thread and answers each through its callback. Get puts a job
 * in a locked queue and wakes the thread, whose loop in Run takes the queue over, lets Begin turn
 * jobs into libcurl transfers, and lets End turn finished ones into results. The queue and the
 * stop flag are shared under the mutex, while the transfer map is local to Run. Destruction sets
 * the flag, wakes the thread and joins it before the multi handle is freed.
 */
#include "engine/net/curl/CurlWorker.h"

#include <curl/curl.h>

#include <array>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace engine::curl {
namespace {

// libcurl's process-wide set-up, done once before the first handle is made and undone at exit.
struct Global {
    Global() : ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~Global() {
        if (ok) {
            curl_global_cleanup();
        }
    }
    bool ok;
};
bool GlobalInit() {
    // Built on the first call only, so a failed set-up is remembered and not tried again.
    static Global global;
    return global.ok;
}

// Claims the whole block as consumed (size 1, count 1000 gives 1000); a smaller number would make
// libcurl abort the transfer with a write error.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

HttpResult Failure(std::string error) {
    HttpResult r;
    r.error = std::move(error);
    return r;
}

} // namespace

struct CurlWorker::Impl {
    struct Job {
        std::string url;
        long timeoutMs = 0;
        Done done;
    };
    // A transfer in the multi handle; owned by the worker thread.
    struct Transfer {
        Done done;
        // libcurl writes here through a raw pointer; zero-filled, so a first byte of 0 means it
        // left no message.
        std::array<char, CURL_ERROR_SIZE> errors{};
    };

    std::mutex mutex;
    std::deque<Job> queue; // guarded by mutex
    bool stop = false;     // guarded by mutex
    CURLM* multi = nullptr;
    std::thread thread;

    ~Impl() {
        if (multi) {
            curl_multi_cleanup(multi);
        }
    }

    // Makes the easy handle of a job and adds it; a job that cannot start fails at once.
    void Begin(Job& job, std::unordered_map<CURL*, Transfer>& transfers) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            job.done(Failure("could not create the request"));
            return;
        }
        // References into an unordered_map survive rehashing, so the error buffer keeps its
        // address while other transfers are added.
        Transfer& t = transfers[easy];
        t.done = std::move(job.done);
        bool ok = curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errors.data()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        ok = ok &&
             curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs > 0 ? job.timeoutMs : 0L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard) == CURLE_OK;
        // Kept apart from `ok` so that a rejected URL can be reported with its own error text.
        CURLcode urlCode = CURLE_OK;
        if (ok) {
            urlCode = curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        }
        if (!ok || urlCode != CURLE_OK || curl_multi_add_handle(multi, easy) != CURLM_OK) {
            // The callback and the message are taken out first, because erasing the entry destroys
            // both.
            Done done = std::move(t.done);
            std::string error = t.errors[0]           ? std::string(t.errors.data())
                                : urlCode != CURLE_OK ? std::string(curl_easy_strerror(urlCode))
                                                      : std::string("could not set up the request");
            transfers.erase(easy);
            curl_easy_cleanup(easy);
            done(Failure(std::move(error)));
        }
    }

    static void End(CURL* easy, CURLcode code, Transfer& t) {
        HttpResult r;
        if (code == CURLE_OK) {
            r.success = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        } else {
            r.error = t.errors[0] ? std::string(t.errors.data()) : std::string(curl_easy_strerror(code));
        }
        t.done(std::move(r));
    }

    void Run() {
        std::unordered_map<CURL*, Transfer> transfers;
        std::deque<Job> jobs;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) {
                    break;
                }
                // Swapping keeps the lock short: Begin and its callbacks run without it. `jobs` is
                // empty here, so the queue starts over empty.
                jobs.swap(queue);
            }
            for (Job& job : jobs) {
                Begin(job, transfers);
            }
            jobs.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) {
                    continue;
                }
                // Both fields are copied before the handle is removed, since removal invalidates
                // `msg`.
                CURL* easy = msg->easy_handle;
                const CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, easy);
                if (auto it = transfers.find(easy); it != transfers.end()) {
                    End(easy, code, it->second);
                    transfers.erase(it);
                }
                curl_easy_cleanup(easy);
            }
            // Sleeps until a socket is ready, a timer of libcurl is due, or Get/stop wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, t] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            t.done(Failure("the request was cancelled"));
        }
        // Jobs queued but never begun are answered too. Their callbacks run with the mutex held,
        // so they must not call Get.
        std::lock_guard lock(mutex);
        for (Job& job : queue) {
            job.done(Failure("the request was cancelled"));
        }
        queue.clear();
    }
};

CurlWorker::CurlWorker() : _impl(std::make_unique<Impl>()) {}

CurlWorker::~CurlWorker() {
    if (_impl->thread.joinable()) {
        {
            std::lock_guard lock(_impl->mutex);
            _impl->stop = true;
        }
        // Without this the thread could sleep in its poll for up to 1000 ms before it sees `stop`.
        curl_multi_wakeup(_impl->multi);
        _impl->thread.join();
    }
}

void CurlWorker::Get(std::string url, long timeoutMs, Done done) {
    // Also true after a failed start, so the next Get tries again and reuses a multi handle
    // already made.
    if (!_impl->thread.joinable()) {
        if (!GlobalInit()) {
            done(Failure("libcurl could not be initialised"));
            return;
        }
        if (!_impl->multi) {
            _impl->multi = curl_multi_init();
        }
        if (!_impl->multi) {
            done(Failure("could not create the request"));
            return;
        }
        try {
            _impl->thread = std::thread([impl = _impl.get()] { impl->Run(); });
        } catch (const std::exception& e) {
            done(Failure(std::string("could not start the network thread: ") + e.what()));
            return;
        }
    }
    {
        std::lock_guard lock(_impl->mutex);
        _impl->queue.push_back({std::move(url), timeoutMs, std::move(done)});
    }
    // A wake-up sent while the thread is not polling makes its next poll return at once, so the
    // new job is not left waiting.
    curl_multi_wakeup(_impl->multi);
}

} // namespace engine::curl
