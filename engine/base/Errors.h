#pragma once
// The error list's append: an operation that can fail takes an optional last parameter
// `std::vector<std::string>* errors` and appends what went wrong, never clearing it, so several
// operations can fill one list; a null list means the caller wants only the verdict. These
// helpers hold that rule in one place. They DO NOT format, log or decide what counts as a fault.
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Appends `message` to `errors`, unless the caller passed no list.
inline void AppendError(std::vector<std::string>* errors, std::string message) {
    if (errors) {
        errors->push_back(std::move(message));
    }
}

// Appends every entry of `messages`, in order, unless the caller passed no list.
inline void AppendErrors(std::vector<std::string>* errors, const std::vector<std::string>& messages) {
    if (errors) {
        errors->insert(errors->end(), messages.begin(), messages.end());
    }
}

} // namespace engine
