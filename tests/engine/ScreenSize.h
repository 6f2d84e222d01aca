#pragma once
// Sets the screen's size for one test and puts the previous size back afterwards.
#include "engine/core/Screen.h"

namespace test {

class ScreenSize {
public:
    ScreenSize(int width, int height)
        : _width(engine::Screen::Width()), _height(engine::Screen::Height()), _dpi(engine::Screen::Dpi()) {
        engine::Screen::Set(width, height, _dpi);
    }
    ~ScreenSize() { engine::Screen::Set(_width, _height, _dpi); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int _width;
    int _height;
    float _dpi;
};

} // namespace test
