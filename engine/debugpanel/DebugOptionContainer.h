#pragma once
// DebugOptionContainer: one object's options as the in-game debug panel shows them, as data —
// categories in the order they first appear, labelled values read and written through accessors,
// optional ranges and increments, and actions. A front end (a window on desktop) lists the
// options and calls SetValue / Invoke; tests call them the same way.
//
// Values travel as doubles, which hold every 32-bit integer exactly: integer options are rounded
// to the nearest whole number, choice options must name one of their choices, and values outside
// an option's range are clamped into it before the setter sees them.
//
// DebugOptionContainer DOES NOT draw, and does not keep the values: the accessors own them.
#include "engine/debugpanel/Fwd.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DebugOptionKind { Action, Int, Float, Bool, Choice };

struct DebugOption {
    DebugOptionKind kind = DebugOptionKind::Action;
    std::string category;
    std::string name;        // the member's name, how code and tests address it
    std::string displayName; // the label shown; the name unless given
    int sortOrder = 0;       // within the category; equal orders keep the order of addition
    std::optional<double> min, max, increment;
    std::vector<std::string> choices; // Choice: the name of each value 0, 1, ...
    std::function<double()> get;      // values only
    std::function<void(double)> set;  // values only
    std::function<void()> invoke;     // actions only

    bool IsValue() const { return kind != DebugOptionKind::Action; }
};

class DebugOptionContainer {
public:
    DebugOptionContainer() = default;
    DebugOptionContainer(const DebugOptionContainer&) = delete;
    DebugOptionContainer& operator=(const DebugOptionContainer&) = delete;
    virtual ~DebugOptionContainer() = default;

    // Adds an option; returns it for ranges, increments or a display name. A second option of an
    // existing name is a programmer's mistake: it is refused (returns nullptr).
    DebugOption* AddAction(std::string category, std::string name, std::function<void()> invoke);
    DebugOption* AddInt(std::string category, std::string name, std::function<int()> get,
                        std::function<void(int)> set);
    DebugOption* AddFloat(std::string category, std::string name, std::function<float()> get,
                          std::function<void(float)> set);
    DebugOption* AddBool(std::string category, std::string name, std::function<bool()> get,
                         std::function<void(bool)> set);
    DebugOption* AddChoice(std::string category, std::string name, std::vector<std::string> choices,
                           std::function<int()> get, std::function<void(int)> set);

    // Options in the order of addition.
    const std::vector<DebugOption>& Options() const { return _options; }
    // Categories in the order their first option was added.
    std::vector<std::string> Categories() const;
    // The options of one category as the panel lists them: by sortOrder, then order of addition.
    std::vector<const DebugOption*> OptionsIn(std::string_view category) const;
    const DebugOption* Find(std::string_view name) const;

    // Runs an action; false (nothing run) when no action has that name.
    bool Invoke(std::string_view name) const;
    // The current value of a value option; nullopt for actions and unknown names.
    std::optional<double> GetValue(std::string_view name) const;
    // Writes a value option, corrected as described above; false (nothing written) for actions,
    // unknown names, non-finite values and a choice that does not exist.
    bool SetValue(std::string_view name, double value) const;
    // One increment up (steps > 0) or down; the option's increment, else 1 (0.1 for floats).
    bool Step(std::string_view name, int steps) const;

private:
    DebugOption* Add(DebugOption option);

    std::vector<DebugOption> _options;
};

} // namespace engine
