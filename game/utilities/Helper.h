#pragma once
// Helper: the studio's static utilities, one namespace spread over a header per area so that each
// area includes only what it needs. Include this header for all of them, or the area's own.
#include "game/utilities/HelperObjects.h" // objects, vectors, layers, platform and display, debug drawing
#include "game/utilities/HelperRandom.h"  // Shuffle
#include "game/utilities/HelperText.h"    // money text, digits, count-up labels, camel case, remap
#include "game/utilities/HelperTime.h"    // PauseTime / UnPauseTime
#include "game/utilities/HelperUI.h"      // touches on the interface, screen rectangles
