#pragma once
// Forward declarations of the UI layer, for headers that only pass pointers around.
namespace engine {
struct Rect;
class Canvas;
class CanvasScaler;
class CanvasGroup;
class RectTransform;
class Graphic;
class Image;
class Label;
class Font;
class Selectable;
class Button;
class Slider;
class VerticalLayoutGroup;
class LayoutElement;
class EventSystem;
class Joystick;
struct PointerInput;
struct PointerEventData;
struct RaycastResult;
struct TextLayout;
struct RichTextRun;
} // namespace engine
