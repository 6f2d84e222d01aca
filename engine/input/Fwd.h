#pragma once
// Forward declarations of the input module.
namespace engine {
class Input;
class InputSystem;
class InputBackend;
class ScriptedInput;
struct Touch;
struct InputEvent;
enum class TouchPhase;
enum class KeyCode;
} // namespace engine
