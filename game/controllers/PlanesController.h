#pragma once
// PlanesController: the play area's four flat border planes, each Width units wide, placed
// around the field when the field is built so that together they frame it on all four sides.
// The planes' local x and y axes lie along world x and z (the scene turns them so).
//
// Owns: the placement of its four border planes.
// Listens to: nothing: FarmLandManager calls SetUP when the field is built.
// Raises: nothing.
#include "engine/core/GameObject.h"

namespace Pelloria::Controllers {

class PlanesController : public engine::Component {
public:
    static constexpr int WIDTH = 50;      // width of each border plane
    static constexpr float HEIGHT = 0.2f; // world y of the planes

    engine::ObjectRef<engine::Transform> m_Top;
    engine::ObjectRef<engine::Transform> m_Bottom;
    engine::ObjectRef<engine::Transform> m_Left;
    engine::ObjectRef<engine::Transform> m_Right;
    engine::ObjectRef<engine::Transform>
        m_FarmLandManager; // the field's object; without it nothing is placed

    // Called by the field manager when the field is built: `raw` rows along x, `columns` along z.
    // Each plane is switched on, scaled, then moved; a missing plane is skipped.
    void SetUP(int raw, int columns);
};

} // namespace Pelloria::Controllers
