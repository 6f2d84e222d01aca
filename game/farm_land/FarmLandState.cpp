/*
 * Moves the field's flags between memory and the engine's store as one small JSON text. Saving
 * writes what ToJson builds; loading passes the stored text through ParseStates and takes over the
 * result when its length fits the field, so callers find one flag per requested tree afterwards.
 */
#include "game/farm_land/FarmLandState.h"

#include "engine/store/Store.h"

#include <nlohmann/json.hpp>

namespace FarmLand {

void FarmLandState::LoadData(std::int32_t count) {
    const std::string text = engine::Store::Current().GetString(SAVE_FARM_STATE, "");
    std::optional<std::vector<bool>> stored = ParseStates(text);
    // A negative count is treated as 0, which keeps the conversion to an unsigned size from giving
    // a huge list.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Flags are matched to trees by position alone, so a list of 11 for a field of 12 is dropped
    // whole.
    if (stored && stored->size() == wanted) {
        states = std::move(*stored);
        return;
    }
    // Another field's flags, an unreadable text or none at all: every tree counts as standing.
    states.assign(wanted, false);
}

void FarmLandState::SaveData() const {
    engine::Store::Current().SetString(SAVE_FARM_STATE, ToJson());
}

void FarmLandState::ClearData() {
    engine::Store& store = engine::Store::Current();
    if (store.HasKey(SAVE_FARM_STATE)) {
        store.DeleteKey(SAVE_FARM_STATE);
    }
    states = {};
}

std::string FarmLandState::ToJson() const {
    std::string text = "{\"states\":[";
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += states[i] ? "true" : "false";
    }
    text += "]}";
    return text;
}

std::optional<std::vector<bool>> FarmLandState::ParseStates(std::string_view text) {
    // The non-throwing parse: a syntax error gives a discarded value instead of an exception.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto member = document.find("states");
    if (member == document.end() || !member->is_array()) {
        return std::nullopt;
    }
    std::vector<bool> flags;
    flags.reserve(member->size());
    for (const nlohmann::json& flag : *member) {
        // One wrong element rejects the whole list, because skipping it would shift the later
        // flags to other trees.
        if (!flag.is_boolean()) {
            return std::nullopt;
        }
        flags.push_back(flag.get<bool>());
    }
    return flags;
}

} // namespace FarmLand
