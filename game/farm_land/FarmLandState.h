#pragma once
// FarmLandState: the field's one persisted state, a flag per tree block (in the manager's block
// order), saved when the player takes the vacuum pipe and read back at the next field reset.
// True: the tree was not standing fully grown at the save (chopped, harvested or never grown);
// false: it was standing fully grown.
//
// Stored under "save_f_s" as the compact JSON text {"states":[true,false,true]}. A stored text
// that is not valid JSON, or whose "states" is not an array of booleans, counts like a missing
// value (every tree standing) and is overwritten at the next save. Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FarmLand {

class FarmLandState {
public:
    static constexpr std::string_view SAVE_FARM_STATE = "save_f_s";

    std::vector<bool> states;

    // Reads the stored flags; keeps them when there are exactly `count`, else `count` false flags.
    void LoadData(std::int32_t count);
    // Stores ToJson() under SAVE_FARM_STATE.
    void SaveData() const;
    // Deletes the stored value if there is one and empties `states`.
    void ClearData();

    // {"states":[...]}, without white space.
    std::string ToJson() const;
    // The "states" list of a stored text: nullopt when the text is no JSON object, or has no
    // "states", or its "states" is not an array of booleans.
    static std::optional<std::vector<bool>> ParseStates(std::string_view text);
};

} // namespace FarmLand
