#pragma once
// RaycastPaddingHelper: a marker for touch-padding images; it has no behaviour of its own and
// makes sure its object carries an image and a rectangle transform (added when missing).
#include "engine/core/Component.h"

namespace CVF::UI {

class RaycastPaddingHelper : public engine::Component {
public:
    void Awake() override;
};

} // namespace CVF::UI
