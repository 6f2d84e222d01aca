/*
 * Checks how a CameraBrain chooses one VirtualCamera and carries the main camera to its pose. The
 * fixture builds an Engine and a tagged main camera whose brain blends over one second. Each test
 * then adds views, changes priorities, targets or enabled states, and steps the engine. Results
 * are read after a Tick or Run, from the brain's transform and its blend state.
 */
#include "engine/render/CameraBrain.h"

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraRigTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, so an Engine already exists when the
    // first GameObject is created.
    CameraRigTest() {
        GameObject& main = GameObject::Create("main camera");
        main.SetTag("MainCamera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        brain->DefaultBlendTime = 1.0f;
    }
    VirtualCamera& View(const char* name, int priority, glm::vec3 position, float yaw = 0.0f) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto& view = object.AddComponent<VirtualCamera>();
        view.Priority = priority;
        return view;
    }
    // Returns a copy, so a position saved before a step can be compared with the one after it.
    glm::vec3 Shown() const { return brain->GetTransform().Position(); }

    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// The start and gameplay views of a level: whichever has the higher priority is live.
TEST_F(CameraRigTest, TheHighestPriorityEnabledViewIsLiveAndTheFirstOneCuts) {
    VirtualCamera& start = View("start", 10, {0, 10, -10});
    VirtualCamera& play = View("play", 5, {0, 5, -2});
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &start);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(0, 10, -10));

    start.Priority = 5; // a tie: the view switched on last wins
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &play);
    EXPECT_TRUE(brain->IsBlending());

    play.SetEnabled(false);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &start);
    EXPECT_EQ(VirtualCamera::Live(), &start);
    // With play disabled as well, no candidate is left. The one-second blend back to start began
    // only a step ago, so the camera has to hold a pose taken in mid-blend.
    start.GetGameObject().SetActive(false);
    const glm::vec3 before = Shown();
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(Shown(), before); // no live view: the camera stays where it was
}

TEST_F(CameraRigTest, ABlendEasesInAndOutAndPassesTheMidpointAtHalfTime) {
    VirtualCamera& start = View("start", 10, {0, 10, -10}, 0.0f);
    VirtualCamera& play = View("play", 5, {4, 2, -2}, 90.0f);
    // The start view keeps its default field of view. The 50 expected at half time is the mean of
    // 60 and 40, so this test relies on that default being 60.
    play.FieldOfView = 40.0f;
    engine.Tick(1.0 / 60.0);

    play.Priority = 20;
    engine.Run(15); // a quarter of the way: eased, so less than a quarter of the distance
    const float quarter = glm::distance(glm::vec3(0, 10, -10), Shown()) /
                          glm::distance(start.Pose().Position, play.Pose().Position);
    // A smoothstep, for example, gives about 0.156 at a quarter of the time, while a linear blend
    // gives 0.25 and fails the upper bound.
    EXPECT_GT(quarter, 0.05f);
    EXPECT_LT(quarter, 0.2f);
    engine.Run(15);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(Shown(), glm::vec3(2, 6, -6)), 0.0f, 1e-3f);
    EXPECT_NEAR(brain->GetTransform().EulerAngles().y, 45.0f, 0.05f); // slerped
    EXPECT_NEAR(camera->FieldOfView, 50.0f, 0.01f);

    // 15 + 15 + 31 makes 61 steps for a blend of 60, so rounding in the summed time cannot leave
    // it just short of its end.
    engine.Run(31);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(4, 2, -2));
    EXPECT_NEAR(brain->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 40.0f);

    // A change during a blend starts from the pose on screen, not from the old view.
    start.Priority = 30;
    // Half way back, the camera is about 6 units from either view, as the two are 12 apart.
    // Restarting from start's own pose would jump those 6 units, far over the 0.05 allowed.
    engine.Run(30);
    const glm::vec3 midway = Shown();
    play.Priority = 40;
    engine.Tick(1.0 / 60.0);
    EXPECT_LT(glm::distance(Shown(), midway), 0.05f);
}

TEST_F(CameraRigTest, ABlendTimeOfZeroCuts) {
    brain->DefaultBlendTime = 0.0f;
    View("start", 10, {0, 10, -10});
    VirtualCamera& play = View("play", 5, {0, 5, -2});
    engine.Tick(1.0 / 60.0);
    play.Priority = 11;
    engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), &play);
    EXPECT_EQ(Shown(), glm::vec3(0, 5, -2));
}

TEST_F(CameraRigTest, AViewFollowsAndLooksAtItsTargetsWithOffsets) {
    GameObject& target = GameObject::Create("tip");
    // The view's own position is far off on purpose: if Follow were ignored, the camera would show
    // up at 100, 100, 100.
    VirtualCamera& view = View("follow", 10, {100, 100, 100});
    view.Follow = &target.GetTransform();
    view.FollowOffset = {0.0f, 5.0f, -5.0f};
    view.LookAt = &target.GetTransform();
    view.LookAtOffset = {0.0f, 0.0f, 0.0f};
    target.GetTransform().SetPosition({3.0f, 0.0f, 7.0f});
    engine.Tick(1.0 / 60.0);
    // Target (3, 0, 7) plus offset (0, 5, -5) gives (3, 5, 2), from where the target lies along
    // (0, -5, 5).
    EXPECT_EQ(Shown(), glm::vec3(3, 5, 2));
    const glm::vec3 toTarget = glm::normalize(glm::vec3(0, -5, 5));
    EXPECT_NEAR(glm::distance(brain->GetTransform().Forward(), toTarget), 0.0f, 1e-4f);

    target.GetTransform().SetPosition({-1.0f, 0.0f, 7.0f}); // the brain tracks it each frame
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Shown(), glm::vec3(-1, 5, 2));
}

} // namespace
