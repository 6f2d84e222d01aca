#pragma once
// A component that writes each of its lifecycle callbacks into a shared log, for tests that
// check the order in which the world calls them.
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

template <int N> class Recorder : public engine::Component {
public:
    std::string tag; // empty: the object's name
    std::string Who() const { return tag.empty() ? GetGameObject().Name() : tag; }
    void Awake() override { Log().push_back(Who() + ".Awake"); }
    void OnEnable() override { Log().push_back(Who() + ".OnEnable"); }
    void Start() override { Log().push_back(Who() + ".Start"); }
    void FixedUpdate() override { Log().push_back(Who() + ".FixedUpdate"); }
    void Update() override { Log().push_back(Who() + ".Update"); }
    void LateUpdate() override { Log().push_back(Who() + ".LateUpdate"); }
    void OnDisable() override { Log().push_back(Who() + ".OnDisable"); }
    void OnDestroy() override { Log().push_back(Who() + ".OnDestroy"); }
};

// Log entries that contain `needle`, in order.
inline std::vector<std::string> Entries(const std::string& needle) {
    std::vector<std::string> out;
    for (const auto& e : Log()) {
        if (e.find(needle) != std::string::npos) {
            out.push_back(e);
        }
    }
    return out;
}

} // namespace test
