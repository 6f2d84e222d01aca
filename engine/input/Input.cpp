/*
 * Forwards each query to the current InputSystem and keeps no state of its own. The system is
 * looked up again on every call, so a newly constructed one is read at once. Without one, the
 * queries give zero, false or an empty span.
 */
#include "engine/input/Input.h"

#include "engine/base/Assert.h"
#include "engine/input/InputSystem.h"

namespace engine {

int Input::TouchCount() {
    const InputSystem* input = InputSystem::Current();
    return input ? static_cast<int>(input->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    // With no current system TouchCount() is 0, so no index meets this condition. That is why the
    // line below uses Current() without a null test.
    ENGINE_ASSERT(index >= 0 && index < TouchCount(),
                  "GetTouch index out of range: check TouchCount() first");
    return InputSystem::Current()->Touches()[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::Touches() {
    const InputSystem* input = InputSystem::Current();
    // The span looks into the system's own storage, which BeginFrame rewrites. Copy the touches
    // that must outlive the frame.
    return input ? input->Touches() : std::span<const Touch>();
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* input = InputSystem::Current();
    return input && input->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* input = InputSystem::Current();
    return input && input->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* input = InputSystem::Current();
    return input && input->KeyUp(key);
}
bool Input::GetMouseButton(int button) {
    const InputSystem* input = InputSystem::Current();
    return input && input->MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    const InputSystem* input = InputSystem::Current();
    return input && input->MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    const InputSystem* input = InputSystem::Current();
    return input && input->MouseButtonUp(button);
}
glm::vec2 Input::MousePosition() {
    const InputSystem* input = InputSystem::Current();
    return input ? input->MousePosition() : glm::vec2(0.0f);
}
bool Input::AnyKey() {
    const InputSystem* input = InputSystem::Current();
    return input && input->AnyKeyOrButton();
}
bool Input::AnyKeyDown() {
    const InputSystem* input = InputSystem::Current();
    return input && input->AnyKeyOrButtonDown();
}
bool Input::AnythingHeld() {
    const InputSystem* input = InputSystem::Current();
    return input && input->AnythingHeld();
}

} // namespace engine
