#include "game/controllers/PlanesController.h"

namespace Pelloria::Controllers {

namespace {

void Place(engine::Transform* plane, glm::vec3 scale, glm::vec3 position) {
    if (!plane) {
        return;
    }
    plane->GetGameObject().SetActive(true);
    plane->SetLocalScale(scale);
    plane->SetPosition(position);
}

} // namespace

// The field's cells span x from -raw/2 to raw/2 and z from -0.5 to columns - 0.5 around the
// field's position F; each plane sits half its width beyond the edge it borders.
void PlanesController::SetUP(int raw, int columns) {
    const engine::Transform* field = m_FarmLandManager.Get();
    if (!field) {
        return;
    }
    const glm::vec3 f = field->Position();
    const float rows = static_cast<float>(raw);
    const float cols = static_cast<float>(columns);
    const float width = static_cast<float>(WIDTH);
    const float half = width * 0.5f;
    Place(m_Top.Get(), {rows + 2 * width, width, 1}, {f.x, HEIGHT, f.z + cols - 0.5f + half});
    Place(m_Bottom.Get(), {rows + 2 * width, width, 1}, {f.x, HEIGHT, f.z - 0.5f - half});
    Place(m_Left.Get(), {width, cols, 1}, {f.x - (rows * 0.5f + half), HEIGHT, f.z + cols * 0.5f - 0.5f});
    Place(m_Right.Get(), {width, cols, 1}, {f.x + rows * 0.5f + half, HEIGHT, f.z + cols * 0.5f - 0.5f});
}

} // namespace Pelloria::Controllers
