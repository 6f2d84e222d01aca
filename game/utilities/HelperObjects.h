#pragma once
// Helper's object, vector, platform and debug utilities.
//
// Build target: this is the phone build, so IsAndroid, IsTouchDevice and IsMobilePlatform are
// true and the other targets false; the game never runs inside the authoring editor, so the
// editor cases of IsIphoneX and IsBigTablet never apply. Display sizes come from engine::Screen;
// a screen density of 0 (unknown) makes neither a short display nor a big tablet.
//
// GetAndroidSDKLevel: our builds run on the desktop and in the browser, where there is no
// Android platform class to ask; it answers 0 ("no Android") and never fails.
//
// GetNavPathLength asks the scene's navigation mesh, engine::NavMesh::Current() (set by whoever
// builds the scene's mesh); without one there is no path and the length is 0.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace Corvane::Utilities::Helper {

// --- objects
// Destroys at once (not at the end of the frame) as many objects as `transform` has children
// now, each time its current first child.
void DeleteAllChilds(engine::Transform& transform);
// "Root/Child/Leaf": the object's name after its parent's path and "/"; a root's bare name.
std::string FullObjectPath(const engine::GameObject& gameObject);

// --- vectors
inline glm::vec3 ChangeX(glm::vec3 v, float x) {
    return {x, v.y, v.z};
}
inline glm::vec3 ChangeY(glm::vec3 v, float y) {
    return {v.x, y, v.z};
}
inline glm::vec3 ChangeZ(glm::vec3 v, float z) {
    return {v.x, v.y, z};
}

// Whether bit (layer mod 32) of the mask is set; layer 33 tests bit 1, layer -1 bit 31.
inline bool IsInLayerMask(int layer, std::uint32_t layerMask) {
    return (layerMask & (1u << (static_cast<std::uint32_t>(layer) & 31u))) != 0;
}

// --- build target and display
bool IsAndroid();
bool IsTouchDevice();
bool IsMobilePlatform();
bool IsIOS();
bool IsStandAlone();
bool IsStandAloneOSX();
bool IsStandAloneWIN();
bool IsStandAloneLinux();
bool IsIphoneX();       // in the editor or on an iPhone, and exactly 1125 pixels wide
bool IsNarrowDisplay(); // IsIphoneX, or width / height < 0.56
bool IsShortDisplay();  // height / dpi < 4.3 inches
bool IsBigTablet();     // outside the editor: width / dpi > 5 inches

// --- platform
int GetAndroidSDKLevel(); // 0 off an Android device

// --- navigation
// The length of the navigation-mesh path between the points (over every area), or 0 when no
// complete path of at least two corners exists. The path object is made once and reused.
float GetNavPathLength(glm::vec3 fromPos, glm::vec3 toPos);

// --- debug drawing
// A cube under `parent` (if given) at the world position, `size` on each edge, of that colour.
engine::GameObject& CreateDebugCube(glm::vec3 position, float size, glm::vec4 color,
                                    engine::Transform* parent = nullptr);
engine::GameObject& CreateDebugCube(glm::vec3 position, glm::vec3 size, glm::vec4 color,
                                    engine::Transform* parent = nullptr);
// A horizontal circle of 30 debug line segments, visible for this frame.
void DrawDebugCircle(glm::vec3 center, float radius, glm::vec4 color);

} // namespace Corvane::Utilities::Helper
