#pragma once
// Animator: the parameters an animation state machine reads, by hashed name. The state machine
// itself is content for the renderer; game code only sets parameters.
#include "engine/core/GameObject.h"

#include <string_view>
#include <unordered_map>

namespace engine {

class Animator : public Component {
public:
    static int StringToHash(std::string_view name); // FNV-1a of the name, stable across runs

    void SetInteger(int hash, int value) { _ints[hash] = value; }
    void SetFloat(int hash, float value) { _floats[hash] = value; }
    void SetBool(int hash, bool value) { _bools[hash] = value; }
    void SetTrigger(int hash) { _triggers[hash] = true; }
    void ResetTrigger(int hash) { _triggers[hash] = false; }

    int GetInteger(int hash) const { return Get(_ints, hash, 0); }
    float GetFloat(int hash) const { return Get(_floats, hash, 0.0f); }
    bool GetBool(int hash) const { return Get(_bools, hash, false); }
    bool IsTriggerSet(int hash) const { return Get(_triggers, hash, false); }

private:
    template <class M, class V> static V Get(const M& map, int hash, V fallback) {
        auto it = map.find(hash);
        return it == map.end() ? fallback : it->second;
    }
    std::unordered_map<int, int> _ints;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, bool> _triggers;
};

} // namespace engine
