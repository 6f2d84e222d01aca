#pragma once
// AnimationCurve: an authored curve of keyframes, evaluated by cubic Hermite interpolation
// between neighbouring keys (each key's out-tangent leaves it, the next key's in-tangent enters
// that one). Before the first key and after the last the curve holds the end key's value.
// An infinite tangent on either side of a span holds the left key's value across it (a step).
//
// A curve over time 0..1 serves as a tween's ease (Tween::SetEase(curve)): its value at the
// tween's progress is the fraction of the change.
//
// AnimationCurve DOES NOT loop or ping-pong outside its keys, and keeps its keys sorted by
// time; two keys at the same time make a jump at that time.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope (value per unit of time) arriving at this key
    float outTangent = 0; // slope leaving this key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys (both tangents the slope of the line).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A smooth S between two keys with flat tangents (3s² − 2s³ of the span).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    void AddKey(const Keyframe& key); // inserted in time order, after keys of the same time
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

    float Evaluate(float time) const; // 0 for a curve without keys

private:
    std::vector<Keyframe> _keys;
};

} // namespace engine
