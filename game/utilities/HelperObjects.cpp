/*
 * A set of free functions for the scene tree, the display, path lengths and debug shapes. The
 * platform queries are fixed answers for an Android build, and the display checks combine them
 * with the screen's pixels and density. The functions keep no state between calls except one path
 * object, which the path query overwrites each time.
 */
#include "game/utilities/HelperObjects.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <numbers>

namespace Corvane::Utilities::Helper {
namespace {

constexpr bool IN_AUTHORING_EDITOR = false; // the game never runs inside the authoring editor
constexpr int IPHONE_X_WIDTH = 1125;        // pixels
constexpr float NARROW_ASPECT = 0.56f;      // width / height
constexpr float SHORT_HEIGHT_INCHES = 4.3f;
constexpr float BIG_TABLET_WIDTH_INCHES = 5.0f;
constexpr int CIRCLE_SEGMENTS = 30;

// Being shared, it must not be used by two threads at once.
engine::NavPath _navMeshPath; // reused by every GetNavPathLength

} // namespace

void DeleteAllChilds(engine::Transform& transform) {
    // Child 0 is taken each time because the remaining children move up after a removal. The
    // initial count bounds the loop, so it ends even if a child were to stay attached.
    const std::size_t count = transform.ChildCount();
    for (std::size_t i = 0; i < count && transform.ChildCount() > 0; ++i) {
        engine::Object::DestroyImmediate(&transform.GetChild(0)->GetGameObject());
    }
}

// Recurses up to the root, which has no leading slash: a Button under Panel under Canvas gives
// "Canvas/Panel/Button".
std::string FullObjectPath(const engine::GameObject& gameObject) {
    const engine::Transform* parent = gameObject.GetTransform().Parent();
    return parent ? FullObjectPath(parent->GetGameObject()) + "/" + gameObject.Name() : gameObject.Name();
}

bool IsAndroid() {
    return true;
}
bool IsTouchDevice() {
    return true;
}
bool IsMobilePlatform() {
    return true;
}
bool IsIOS() {
    return false;
}
bool IsStandAlone() {
    return false;
}
bool IsStandAloneOSX() {
    return false;
}
bool IsStandAloneWIN() {
    return false;
}
bool IsStandAloneLinux() {
    return false;
}

bool IsIphoneX() {
    // Both operands in the brackets are constant false here, so the result is false at any width.
    return (IN_AUTHORING_EDITOR || IsIOS()) && engine::Screen::Width() == IPHONE_X_WIDTH;
}

// Portrait 1080 x 2400 gives 0.45 and is narrow; 1080 x 1920 gives 0.5625 and is just not.
bool IsNarrowDisplay() {
    return IsIphoneX() ||
           static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height()) <
               NARROW_ASPECT;
}

// Physical height, not pixels, decides: 1920 pixels at 480 dpi are 4.0 inches, hence short. An
// unknown density of 0 answers false and avoids the division.
bool IsShortDisplay() {
    const float dpi = engine::Screen::Dpi();
    return dpi > 0 && static_cast<float>(engine::Screen::Height()) / dpi < SHORT_HEIGHT_INCHES;
}

bool IsBigTablet() {
    if (IN_AUTHORING_EDITOR) {
        return false;
    }
    const float dpi = engine::Screen::Dpi();
    // 1600 pixels at 300 dpi are about 5.3 inches wide, hence a big tablet; at 320 dpi they are
    // exactly 5 and do not count.
    return dpi > 0 && static_cast<float>(engine::Screen::Width()) / dpi > BIG_TABLET_WIDTH_INCHES;
}

int GetAndroidSDKLevel() {
    return 0;
}

// Returns 0 when there is no mesh or no complete path, so callers cannot tell an unreachable
// target from a zero distance by the result alone. A path that gets only part of the way counts as
// none.
float GetNavPathLength(glm::vec3 fromPos, glm::vec3 toPos) {
    const engine::NavMesh* mesh = engine::NavMesh::Current();
    if (!mesh || !mesh->CalculatePath(fromPos, toPos, _navMeshPath) ||
        _navMeshPath.Status() != engine::NavPathStatus::Complete || _navMeshPath.Corners().size() < 2) {
        return 0.0f;
    }
    float length = 0.0f;
    const auto& corners = _navMeshPath.Corners();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        // Corners (0,0,0), (3,0,0) and (3,0,4) add up to 3 + 4 = 7.
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

engine::GameObject& CreateDebugCube(glm::vec3 position, float size, glm::vec4 color,
                                    engine::Transform* parent) {
    return CreateDebugCube(position, glm::vec3(size), color, parent);
}

engine::GameObject& CreateDebugCube(glm::vec3 position, glm::vec3 size, glm::vec4 color,
                                    engine::Transform* parent) {
    engine::GameObject& cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    engine::Transform& t = cube.GetTransform();
    if (parent) {
        t.SetParent(parent);
    }
    // Position and scale are written after parenting so that the change of parent cannot alter
    // them. The scale is local, so a scaled parent still multiplies the cube's size.
    t.SetPosition(position);
    t.SetLocalScale(size);
    cube.GetComponent<engine::Renderer>()->SharedMaterial()->SetColor(color);
    return cube;
}

// Draws a horizontal ring at the centre's height from 30 chords of 12 degrees each, starting on
// the +x side. The loop includes the last index, whose full turn closes the ring.
void DrawDebugCircle(glm::vec3 center, float radius, glm::vec4 color) {
    glm::vec3 from(center.x + radius, center.y, center.z);
    for (int i = 1; i <= CIRCLE_SEGMENTS; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / CIRCLE_SEGMENTS;
        const glm::vec3 to(center.x + radius * std::cos(angle), center.y,
                           center.z + radius * std::sin(angle));
        engine::DebugDraw::Line(from, to, color);
        from = to;
    }
}

} // namespace Corvane::Utilities::Helper
