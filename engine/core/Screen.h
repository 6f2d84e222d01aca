#pragma once
// Screen: the size of the screen (or window) in pixels and its density. The platform layer sets
// them; headless runs keep the phone-like default of 1080 x 1920 at 440 dots per inch.
namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void Set(int width, int height, float dpi);
};

} // namespace engine
