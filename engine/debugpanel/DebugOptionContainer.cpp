/*
 * Keeps a list of named options, each holding its accessors as closures over double, and reads,
 * writes or runs them by name. The typed adders wrap the caller's int, float or bool accessors
 * into that common form and pass the result to Add, which refuses duplicate names. Invoke,
 * GetValue and SetValue start with Find, and Step goes through GetValue and SetValue, so a step
 * obeys the same range and choice checks as a direct write. Option values are never stored here;
 * each read calls the getter again.
 */
#include "engine/debugpanel/DebugOptionContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
int ToInt(double value) {
    // Clamping comes before the cast because converting a double outside int's range is undefined
    // behaviour. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while 3e9 becomes
    // 2147483647.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::round(value), lo, hi));
}
} // namespace

DebugOption* DebugOptionContainer::Add(DebugOption option) {
    // Names are unique across all categories, since lookups take a name alone.
    if (Find(option.name)) {
        return nullptr;
    }
    if (option.displayName.empty()) {
        option.displayName = option.name;
    }
    _options.push_back(std::move(option));
    // The pointer leads into the vector, so it holds only until a later addition makes the storage
    // grow; set ranges and labels through it right away.
    return &_options.back();
}

DebugOption* DebugOptionContainer::AddAction(std::string category, std::string name,
                                             std::function<void()> invoke) {
    DebugOption option;
    option.kind = DebugOptionKind::Action;
    option.category = std::move(category);
    option.name = std::move(name);
    option.invoke = std::move(invoke);
    return Add(std::move(option));
}

DebugOption* DebugOptionContainer::AddInt(std::string category, std::string name, std::function<int()> get,
                                          std::function<void(int)> set) {
    DebugOption option;
    option.kind = DebugOptionKind::Int;
    option.category = std::move(category);
    option.name = std::move(name);
    option.get = [get = std::move(get)] { return static_cast<double>(get()); };
    option.set = [set = std::move(set)](double value) { set(ToInt(value)); };
    return Add(std::move(option));
}

DebugOption* DebugOptionContainer::AddFloat(std::string category, std::string name,
                                            std::function<float()> get, std::function<void(float)> set) {
    DebugOption option;
    option.kind = DebugOptionKind::Float;
    option.category = std::move(category);
    option.name = std::move(name);
    option.get = [get = std::move(get)] { return static_cast<double>(get()); };
    // The setter receives the nearest float, so a double such as 0.1 loses its extra digits here.
    option.set = [set = std::move(set)](double value) { set(static_cast<float>(value)); };
    return Add(std::move(option));
}

DebugOption* DebugOptionContainer::AddBool(std::string category, std::string name, std::function<bool()> get,
                                           std::function<void(bool)> set) {
    DebugOption option;
    option.kind = DebugOptionKind::Bool;
    option.category = std::move(category);
    option.name = std::move(name);
    option.get = [get = std::move(get)] { return get() ? 1.0 : 0.0; };
    option.set = [set = std::move(set)](double value) { set(value != 0.0); };
    return Add(std::move(option));
}

DebugOption* DebugOptionContainer::AddChoice(std::string category, std::string name,
                                             std::vector<std::string> choices, std::function<int()> get,
                                             std::function<void(int)> set) {
    DebugOption option;
    option.kind = DebugOptionKind::Choice;
    option.category = std::move(category);
    option.name = std::move(name);
    option.choices = std::move(choices);
    option.get = [get = std::move(get)] { return static_cast<double>(get()); };
    option.set = [set = std::move(set)](double value) { set(ToInt(value)); };
    return Add(std::move(option));
}

std::vector<std::string> DebugOptionContainer::Categories() const {
    std::vector<std::string> categories;
    for (const DebugOption& option : _options) {
        // A linear search rather than a sorted set keeps first-seen order: options in B, A, B list
        // as B, A.
        if (std::find(categories.begin(), categories.end(), option.category) == categories.end()) {
            categories.push_back(option.category);
        }
    }
    return categories;
}

std::vector<const DebugOption*> DebugOptionContainer::OptionsIn(std::string_view category) const {
    std::vector<const DebugOption*> listed;
    for (const DebugOption& option : _options) {
        if (option.category == category) {
            listed.push_back(&option);
        }
    }
    // Stability keeps ties in order of addition: sort orders 1, 0, 1 list the second option, then
    // the first, then the third. The pointers aim into _options, so they must not be kept across
    // an addition.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const DebugOption* a, const DebugOption* b) { return a->sortOrder < b->sortOrder; });
    return listed;
}

const DebugOption* DebugOptionContainer::Find(std::string_view name) const {
    auto it = std::find_if(_options.begin(), _options.end(),
                           [name](const DebugOption& option) { return option.name == name; });
    return it == _options.end() ? nullptr : &*it;
}

bool DebugOptionContainer::Invoke(std::string_view name) const {
    const DebugOption* option = Find(name);
    // The accessor is tested too, because calling an empty std::function throws.
    if (!option || option->IsValue() || !option->invoke) {
        return false;
    }
    option->invoke();
    return true;
}

std::optional<double> DebugOptionContainer::GetValue(std::string_view name) const {
    const DebugOption* option = Find(name);
    if (!option || !option->IsValue() || !option->get) {
        return std::nullopt;
    }
    return option->get();
}

bool DebugOptionContainer::SetValue(std::string_view name, double value) const {
    const DebugOption* option = Find(name);
    // NaN has to be stopped here: it compares false with everything, so the limits below would not
    // catch it.
    if (!option || !option->IsValue() || !option->set || !std::isfinite(value)) {
        return false;
    }
    // Either limit may be absent. The maximum is applied last, so it wins if the two ever cross.
    if (option->min) {
        value = std::max(value, *option->min);
    }
    if (option->max) {
        value = std::min(value, *option->max);
    }
    if (option->kind == DebugOptionKind::Choice) {
        // The check uses the rounded index: with three choices, 2.4 selects choice 2, but 2.5
        // rounds to 3 and is refused.
        const double index = std::round(value);
        if (index < 0 || index >= static_cast<double>(option->choices.size())) {
            return false;
        }
        value = index;
    }
    option->set(value);
    return true;
}

bool DebugOptionContainer::Step(std::string_view name, int steps) const {
    const DebugOption* option = Find(name);
    const std::optional<double> current = GetValue(name);
    if (!option || !current) {
        return false;
    }
    const double increment = option->increment.value_or(option->kind == DebugOptionKind::Float ? 0.1 : 1.0);
    // A float at 0.5 with no increment and steps of -2 asks for about 0.3. Stepping past a range
    // stops at its limit, while stepping past the last choice returns false and writes nothing.
    return SetValue(name, *current + increment * steps);
}

} // namespace engine
