#pragma once
// Clocks: where real time comes from. The desktop and browser loops read a SteadyClock; tests and
// the headless game use a ManualClock that moves only when told, so real-time waits are
// deterministic.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0; // seconds from an arbitrary origin
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0;
};

} // namespace engine
