#pragma once
// TweenManager: owns every tween. (Being fleshed out; the frame-loop contract is stable.)
namespace engine {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* SetCurrent(TweenManager* manager); // returns the previous one
    static TweenManager* Current();

    void Update(float scaledDelta, float unscaledDelta); // once per frame, by the frame loop
    void KillAll(bool complete = false);
};

} // namespace engine
