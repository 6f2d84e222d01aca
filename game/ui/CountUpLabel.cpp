/*
 * Restarts a count whenever the source label's text changes, and writes the source's exact text
 * once the time is up.
 */
#include "game/ui/CountUpLabel.h"

#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "game/utilities/HelperText.h"

#include <algorithm>
#include <cmath>

void CountUpLabel::LateUpdate() {
    const engine::Label* source = m_Source.Get();
    engine::Label* target = m_Target.Get();
    if (!source || !target) {
        return;
    }
    if (source->Text() != _seen) {
        _seen = source->Text();
        // Everything through the last '>' is kept as the prefix, so rich-text tags stay in front
        // of the count; without a '>' the prefix is empty.
        const std::size_t tag = _seen.rfind('>');
        _prefix = _seen.substr(0, tag == std::string::npos ? 0 : tag + 1);
        _elapsed = 0.0f;
    } else if (_elapsed < m_Duration) {
        _elapsed += engine::Time::UnscaledDeltaTime();
    }
    if (_elapsed >= m_Duration || m_Duration <= 0.0f) {
        if (target->Text() != _seen) {
            target->SetText(_seen);
        }
        return;
    }
    const float t = std::clamp(_elapsed / m_Duration, 0.0f, 1.0f);
    // Quadratic ease-out: halfway through, t = 0.5 gives 0.75, so a value of 1000 shows as 750.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const auto count = static_cast<std::int64_t>(std::floor(static_cast<double>(m_Value) * eased));
    target->SetText(_prefix + Corvane::Utilities::Helper::GetRoundUpNumbersAsString(count));
}
