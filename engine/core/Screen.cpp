/*
 * Holds one process-wide screen size and density; Set replaces them and the getters read them
 * back.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int g_width = 1080;
int g_height = 1920;
float g_dpi = 440.0f;
} // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
float Screen::Dpi() {
    return g_dpi;
}

void Screen::Set(int width, int height, float dpi) {
    // Set(0, -5, -1) stores 1, 1 and 0.
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
    g_dpi = dpi > 0 ? dpi : 0.0f;
}

} // namespace engine
