#pragma once
// DataLimits: the one table of how large and how strong the designers' data may be, read by the
// game's data readers and by the authoring tool alike, so that what one accepts the other does.
// A value beyond its limit is refused with its file and JSON path, as every other fault of the
// data is.
//
// The limits are far above what this game's levels use (the largest field is 7 x 10 with four
// collectables a tree) and low enough that any level loads quickly and plays in bounded memory on
// a phone: 200 x 200 fields took seconds to the first frame and gigabytes, 10,000 collectables on
// a tree exhausted memory within seconds.
namespace Corvane::Utilities {

struct DataLimits {
    // The field: a layout's rows and columns, and the blocks of a built field.
    static constexpr int MAX_FIELD_ROWS = 40;
    static constexpr int MAX_FIELD_COLUMNS = 40;
    static constexpr int MAX_FIELD_BLOCKS = MAX_FIELD_ROWS * MAX_FIELD_COLUMNS;
    // Any coordinate of a block's place on the field or of a position on a tree, in world units.
    static constexpr float MAX_COORDINATE = 1000.0f;
    // The collectables a tree throws out (one per position), at least one.
    static constexpr int MAX_COLLECTABLES_PER_TREE = 64;
    // Speeds of the steering target and the tool's follower, units a second: above 0, or the
    // arm never moves.
    static constexpr float MIN_SPEED = 0.01f;
    static constexpr float MAX_SPEED = 100.0f;
    // The force a collectable is thrown out with.
    static constexpr float MAX_FORCE = 10000.0f;
    // Upgrade tier tables: rows, and the value of a tier (arm pieces, tool size, tank capacity).
    static constexpr int MAX_TIERS = 10000;
    static constexpr float MAX_TIER_VALUE = 1000000.0f;
    // The money bundles of a grass level's carpet.
    static constexpr int MAX_GRASS_MONEY = 1000;
    // The money one of those bundles is worth, where the level sets it.
    static constexpr int MAX_GRASS_BUNDLE_VALUE = 1000;
};

} // namespace Corvane::Utilities
