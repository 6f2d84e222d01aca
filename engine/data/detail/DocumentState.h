#pragma once
// What a Document and every Node read from it share. Kept behind a pointer so that a Document
// can be moved while Nodes into it are alive. Only engine/data includes this header.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::data::detail {

struct DocumentState {
    std::string fileName;        // as it appears at the start of every message
    nlohmann::ordered_json root; // null when the file could not be read or parsed
    bool parsed = false;
    std::vector<std::string> errors;

    // Keeps the first occurrence of each message only: reading several members of one missing
    // object reports the object once.
    void AddError(std::string message) {
        if (std::find(errors.begin(), errors.end(), message) == errors.end()) {
            errors.push_back(std::move(message));
        }
    }
};

} // namespace engine::data::detail
