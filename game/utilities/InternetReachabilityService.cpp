#include "game/utilities/InternetReachabilityService.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

#include <chrono>

namespace Corvane::Utilities {
namespace {
// Holds the in-flight flag for as long as the check's routine frame lives: cleared when the
// routine returns and also when it is destroyed unfinished (its component died, or it was stopped).
struct CheckingFlag {
    bool& flag;
    explicit CheckingFlag(bool& f) : flag(f) { flag = true; }
    ~CheckingFlag() { flag = false; }
    CheckingFlag(const CheckingFlag&) = delete;
    CheckingFlag& operator=(const CheckingFlag&) = delete;
};

std::string RuntimeUrl(const std::string& endpoint) {
    std::string url = endpoint;
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url + InternetReachabilityService::RUNTIME_PATH;
}
} // namespace

void InternetReachabilityService::Awake() {
    Instance = this;
}

void InternetReachabilityService::Start() {
    CheckConnection();
}

void InternetReachabilityService::CheckConnection() {
    if (_isChecking) {
        return; // the running check will deliver the result
    }
    InternetReachabilityService* service = Instance.Get();
    if (!service || !service->GetGameObject().ActiveInHierarchy()) {
        return;
    }
    service->StartRoutine(service->CheckInternetConnection());
}

engine::Routine InternetReachabilityService::CheckInternetConnection() {
    CheckingFlag checking(_isChecking);
    engine::HttpResult result;
    if (m_Endpoint.empty()) {
        result.error = "no endpoint configured";
    } else if (engine::HttpClient* http = engine::HttpClient::Current()) {
        result = co_await http->Get(RuntimeUrl(m_Endpoint), std::chrono::milliseconds(m_RequestTimeoutMs));
    } else {
        result.error = "no HTTP client installed";
    }
    if (!result.success) {
        engine::Log::Info("NetworkError: " + result.error);
        _isInternetReachable = false;
    } else {
        _isInternetReachable = true;
    }
}

} // namespace Corvane::Utilities
