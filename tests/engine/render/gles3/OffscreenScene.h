#pragma once
// An offscreen renderer and an engine for drawing tests: a small portrait frame, a main camera
// at (0, 0, -5) looking along +z at the origin, and helpers to read the picture by meaning
// (colour closeness, counting pixels) rather than by exact values.
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/gles3/EglOffscreenContext.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "tests/engine/ScreenSize.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace gltest {

class OffscreenScene : public ::testing::Test {
protected:
    static constexpr int WIDTH = 270;
    static constexpr int HEIGHT = 480;

    void SetUp() override {
        context = engine::gles3::EglOffscreenContext::Create(WIDTH, HEIGHT);
        ASSERT_NE(context, nullptr) << "no offscreen GLES 3 context (run scripts/deps.sh)";
        renderer = std::make_unique<engine::gles3::Gles3Renderer>(*context);
        ASSERT_TRUE(renderer->IsReady());
        engine = std::make_unique<engine::Engine>();
        engine->AddSystem(*renderer);
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
        camera = &eye.AddComponent<engine::Camera>();
    }
    void TearDown() override {
        if (engine) {
            engine->RemoveSystem(*renderer);
        }
        engine.reset();
        renderer.reset();
        context.reset();
    }

    // A directional light travelling along `direction`.
    engine::Light& AddSun(glm::vec3 direction, float intensity = 1.0f) {
        engine::GameObject& object = engine::GameObject::Create("Sun");
        object.GetTransform().SetForward(direction);
        auto& light = object.AddComponent<engine::Light>();
        light.Intensity = intensity;
        return light;
    }

    engine::gles3::PixelImage Frame() {
        engine->Tick(1.0 / 60.0);
        return renderer->ReadPixels();
    }

    glm::vec3 Background() const { return glm::vec3(renderer->ClearColor) * 255.0f; }

    static glm::vec3 Rgb(glm::u8vec4 p) { return glm::vec3(p); }
    static std::string Str(glm::vec3 v) { return fmt::format("({:.3g}, {:.3g}, {:.3g})", v.x, v.y, v.z); }
    // Whether a pixel is within `tolerance` (0..255 per channel) of a colour given in 0..1.
    static bool Near(glm::u8vec4 pixel, glm::vec3 color01, float tolerance = 6.0f) {
        const glm::vec3 d = glm::abs(Rgb(pixel) - color01 * 255.0f);
        return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    }
    bool IsBackground(glm::u8vec4 pixel) const { return Near(pixel, glm::vec3(renderer->ClearColor), 3.0f); }

    test::ScreenSize screen{WIDTH, HEIGHT};
    std::unique_ptr<engine::gles3::EglOffscreenContext> context;
    std::unique_ptr<engine::gles3::Gles3Renderer> renderer;
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* camera = nullptr;
};

} // namespace gltest
