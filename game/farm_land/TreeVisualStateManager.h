#pragma once
// TreeVisualStateManager: an optional switcher between a tree's looks by size. Each look
// (TreeVisualPiece) covers a range of scale values, exclusive below and inclusive above; the
// look whose range holds the scale is switched on and every other one off. Asked again with a
// scale inside the range shown last, it switches nothing.
//
// Owns: which of its tree's looks is switched on.
// Listens to: nothing: its tree asks it with a scale.
// Raises: nothing.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace Pelloria::Controllers {

class TreeVisualPiece {
public:
    glm::vec2 m_ApplicableRange{0.0f};                 // x: exclusive lower bound, y: inclusive upper bound
    engine::ObjectRef<engine::GameObject> m_TreeState; // the object showing this look

    glm::vec2 ApplicableRange() const { return m_ApplicableRange; }
    engine::GameObject* TreeState() const { return m_TreeState.Get(); }
};

class TreeVisualStateManager : public engine::Component {
public:
    std::vector<TreeVisualPiece> m_TreeVisualPieces;

    const std::vector<TreeVisualPiece>& TreeVisualPieces() const { return m_TreeVisualPieces; }

    // Shows the look whose range holds `scale` (x < scale <= y), hiding the others.
    void ActiveAppropriateTee(float scale);

private:
    glm::vec2 _tempApplicableRange{0.0f}; // the range of the look shown last
};

} // namespace Pelloria::Controllers
