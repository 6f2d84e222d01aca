#pragma once
// NextArrowAnimation: while its object is enabled the arrow slides from A to B over and over,
// pointing at a button that should be pressed. Switching the object off stops it.
#include "game/ui/ArrowAnimation.h"

class NextArrowAnimation : public ArrowAnimation {
public:
    void OnEnable() override;  // starts the slide
    void OnDisable() override; // stops it

protected:
    void OnMoveAnimComplete() override; // slides again
};
