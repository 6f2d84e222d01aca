#pragma once
// ButtonClickPop: squeezes a button while a pointer holds it down: m_RootRect scales to
// m_ClickScale over 0.1 s on press and back to 1 over 0.1 s on release, on unscaled time.
// With m_DisableWhenNotInteractable a non-interactable m_Button does not squeeze.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"

namespace CVF::UI {

class ButtonClickPop : public engine::Component,
                       public engine::IPointerPressHandler,
                       public engine::IPointerReleaseHandler {
public:
    static constexpr float SQUEEZE_DURATION = 0.1f; // seconds

    engine::ObjectRef<engine::RectTransform> m_RootRect;
    engine::ObjectRef<engine::Button> m_Button;
    bool m_DisableWhenNotInteractable = false;
    float m_ClickScale = 0.9f;

    void OnPointerPress(const engine::PointerEventData& data) override;
    void OnPointerRelease(const engine::PointerEventData& data) override;

private:
    bool MaySqueeze() const;
    void ScaleTo(float scale);

    engine::Tween _tween;
};

} // namespace CVF::UI
