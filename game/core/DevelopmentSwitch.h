#pragma once
// DevelopmentSwitch: whether the keys meant for development work — 1, 2 and 3 add a tier of the
// length, size and tank upgrades for free; I pulls the arm into its base and O pushes it out.
// Off for players; the program's --dev flag or the debug panel's "DevelopmentKeys" turn it on.
// Process-wide, like the panel's values, so a scene reload keeps it.
namespace Corvane::Core {

struct DevelopmentSwitch {
    static inline bool IsOn = false;
};

} // namespace Corvane::Core
