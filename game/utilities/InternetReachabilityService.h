#pragma once
// InternetReachabilityService: whether the device can reach the internet right now, found by one
// small GET of "/runtime" on the studio's endpoint. It checks once at start and whenever asked;
// only the outcome of the request matters (any answer of the server counts as reachable).
//
// The state is static and survives scene loads; the check's routine runs on the registered
// component. At most one request is in flight: a check asked for while one runs is dropped, the
// running one delivers the result. The in-flight flag is cleared whenever the routine ends,
// also when its component dies first (a scene load), so a later check can run.
//
// A failed check writes "NetworkError: " and the request's error text to the log and leaves the
// result false; nothing is retried. An empty m_Endpoint is a failed check with the error text
// "no endpoint configured" (there is no built-in host), and so is a game without an HTTP client
// installed ("no HTTP client installed").
//
// Owns: the static reachability result and the in-flight flag.
// Listens to: nothing: a check runs at start and when asked.
// Raises: one GET through engine::HttpClient::Current(); the log line of a failed check.
#include "engine/core/GameObject.h"

#include <string>

namespace Corvane::Utilities {

class InternetReachabilityService : public engine::Component {
public:
    static constexpr int REQUEST_TIMEOUT_MS = 3000;
    static constexpr const char* RUNTIME_PATH = "/runtime";

    // Base address of the studio's host, e.g. "https://example.org" (the deployment's setting
    // reachability.endpoint); the check requests it with RUNTIME_PATH appended.
    std::string m_Endpoint;
    // How long the check waits for an answer before it counts as failed (milliseconds).
    int m_RequestTimeoutMs = REQUEST_TIMEOUT_MS;

    // The component created last; the check runs on it.
    static inline engine::ObjectRef<InternetReachabilityService> Instance;

    void Awake() override; // registers as Instance
    void Start() override; // CheckConnection()

    // Starts a check on Instance unless one is in flight (or there is no active Instance).
    static void CheckConnection();
    // The result of the last completed check; false until one has succeeded.
    static bool IsInternetReachable() { return _isInternetReachable; }
    // Whether a check is in flight.
    static bool IsChecking() { return _isChecking; }

private:
    engine::Routine CheckInternetConnection();

    static inline bool _isChecking = false;
    static inline bool _isInternetReachable = false;
};

} // namespace Corvane::Utilities
