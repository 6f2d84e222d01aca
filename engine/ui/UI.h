#pragma once
// The UI layer in one include: canvases, canvas groups, rectangle placement, images, rich-text
// labels, buttons, sliders, the vertical layout group, the event system and the joystick.
//
// Every UI object has a RectTransform beside its Transform (CreateUIObject makes such objects):
// its placement inside the parent rectangle, in pixels of the 1080 x 1920 portrait reference
// resolution that the canvas scaler fits to the screen.
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/VerticalLayoutGroup.h"
