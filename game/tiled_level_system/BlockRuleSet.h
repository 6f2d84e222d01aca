#pragma once
// BlockRuleSet: an ordered list of neighbour rules and a fallback mesh id; turns a block's 3 x 3
// neighbourhood into the mesh variant to show and how far to turn it.
//
// The concrete class of a rule set also decides which blocks count as the same kind: two blocks
// join only if their rule sets are of the very same class (see BlockRule::Matches).
//
// Rotations are Euler angles in degrees, (0, 90 k, 0). A rule is authored for its mesh variant
// in the variant's unturned pose; a match after k quarter turns of the neighbourhood means the
// real neighbourhood is the authored pattern turned k quarter turns clockwise seen from above
// (x to the right, z up), and the rotation turns the mesh the same way (+90 degrees about y takes
// +z to +x). Example: a Rotate rule asking only for a same block on the right (index 5), against
// a neighbourhood whose only same block is on top (index 1), matches after three turns: 270.
#include "game/tiled_level_system/BlockRule.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace TiledLevelSystem {

class BlockRuleSet : public engine::Component {
public:
    // The id yielded when no rule decides.
    virtual std::int32_t DefaultMeshId() const = 0;
    // The rules in priority order, first first. Empty entries are skipped.
    virtual const std::vector<std::shared_ptr<BlockRule>>& BlockRules() const = 0;
    // The names of the concrete class's stored fields that hold the default id and the rules,
    // for authoring tools.
    virtual std::string_view DefaultMeshIdSerializedVariableName() const = 0;
    virtual std::string_view BlockRulesSerializedVariableName() const = 0;

    // Chooses the mesh variant for `neighbours` and sets `rotation` (degrees) to go with it:
    // - the result starts as DefaultMeshId() with rotation (0, 0, 0);
    // - rules are tried in order, each on a fresh copy of the neighbourhood; a rule that matches
    //   unturned yields its id and ends the search, keeping whatever rotation was recorded;
    // - otherwise a Rotate rule is tried at 90, 180 and 270 (the turns accumulate); each match
    //   yields its id with that angle, so the last matching angle wins;
    // - the search ends once the result differs from the default id (re-read every time), so a
    //   turned match of a rule yielding the default id records its rotation and goes on.
    // A rule cell outside BlockCellRule raises Corvane::Utilities::ArgumentOutOfRangeError; then
    // nothing is chosen and `rotation` is left as it was. `neighbours` is not changed.
    virtual std::int32_t GetMeshId(const BlockNeighbours& neighbours, glm::vec3& rotation) const;

private:
    // One counter-clockwise quarter turn seen from above: R[3r + c] = A[3c + 2 - r], so what was
    // on the right moves to the top, the top to the left; the centre stays.
    static BlockNeighbours RotateNeighbours(const BlockNeighbours& neighbours);
};

} // namespace TiledLevelSystem
