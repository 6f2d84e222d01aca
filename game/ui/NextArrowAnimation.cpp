/*
 * Loops the arrow's slide by starting it again after each completed pass.
 */
#include "game/ui/NextArrowAnimation.h"

void NextArrowAnimation::OnEnable() {
    Move();
}

void NextArrowAnimation::OnDisable() {
    StopMove();
}

void NextArrowAnimation::OnMoveAnimComplete() {
    Move();
}
