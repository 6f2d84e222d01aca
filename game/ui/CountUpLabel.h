#pragma once
// CountUpLabel: shows another label's amount counting up. Whenever m_Source's text changes, this
// label counts from 0 to m_Value over m_Duration seconds of real time (easing out), written as
// the source's text with its trailing amount replaced by the count so far (money text, K/M/B),
// and ends on exactly the source's text. The source keeps the truth; hide it by its colour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"

#include <cstdint>
#include <string>

class CountUpLabel : public engine::Component {
public:
    engine::ObjectRef<engine::Label> m_Source;
    engine::ObjectRef<engine::Label> m_Target;
    std::int64_t m_Value = 0;
    float m_Duration = 0.8f; // seconds, unscaled

    bool IsCounting() const { return _elapsed < m_Duration; }
    void LateUpdate() override;

private:
    std::string _seen;
    std::string _prefix; // the source's text up to its trailing amount
    float _elapsed = 1e9f;
};
