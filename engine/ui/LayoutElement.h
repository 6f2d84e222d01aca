#pragma once
// LayoutElement: what a child tells the layout group above it. A negative preferred size means
// "not given": the group then asks the child's label or nested layout group, or takes 0.
// IgnoreLayout leaves the child out of the group's arrangement entirely.
#include "engine/core/Component.h"

namespace engine {

class LayoutElement final : public Component {
public:
    float PreferredWidth = -1.0f;
    float PreferredHeight = -1.0f;
    bool IgnoreLayout = false;
};

} // namespace engine
