// The play area's border planes around a built field.
#include "game/controllers/PlanesController.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

using Pelloria::Controllers::PlanesController;

// The tests place four border planes around a field of given width and depth and compare their
// scale and position with worked values. The planes start inactive, so finding one active proves
// that the set-up call reached it. The field's transform is not assigned by the fixture, because
// one test needs it to be absent.
class PlanesControllerTest : public ::testing::Test {
protected:
    PlanesControllerTest() {
        planes = &engine::GameObject::Create("Planes").AddComponent<PlanesController>();
        for (auto* plane : {&planes->m_Top, &planes->m_Bottom, &planes->m_Left, &planes->m_Right}) {
            engine::GameObject& object = engine::GameObject::Create("Plane");
            object.SetActive(false);
            *plane = &object.GetTransform();
        }
        field = &engine::GameObject::Create("FarmLandManager").GetTransform();
    }
    static void Expect(const engine::Transform& plane, glm::vec3 scale, glm::vec3 position,
                       const char* what) {
        EXPECT_TRUE(plane.GetGameObject().ActiveSelf()) << what;
        EXPECT_LT(glm::distance(plane.LocalScale(), scale), 1e-4f) << what;
        EXPECT_LT(glm::distance(plane.Position(), position), 1e-4f) << what;
    }

    engine::Engine engine;
    PlanesController* planes = nullptr;
    engine::Transform* field = nullptr;
};

TEST_F(PlanesControllerTest, TheFourPlanesFrameTheFieldOnEverySide) {
    planes->m_FarmLandManager = field;
    // The field spans x from -3 to 3 and z from -0.5 to 9.5, and the planes are 50 deep. The top
    // one is centred at 9.5 + 25 = 34.5, the left one at -3 - 25 = -28. Top and bottom are 6 + 100
    // = 106 wide, which covers the corners.
    planes->SetUP(6, 10);
    Expect(*planes->m_Top, {106, 50, 1}, {0, 0.2f, 34.5f}, "top");
    Expect(*planes->m_Bottom, {106, 50, 1}, {0, 0.2f, -25.5f}, "bottom");
    Expect(*planes->m_Left, {50, 10, 1}, {-28, 0.2f, 4.5f}, "left");
    Expect(*planes->m_Right, {50, 10, 1}, {28, 0.2f, 4.5f}, "right");

    field->SetPosition({3, 7, -2}); // the field's height does not lift the planes
    // The offsets follow the field in x and z: the top is at -2 + 3.5 + 25 = 26.5, while y stays
    // at 0.2.
    planes->SetUP(5, 4);
    Expect(*planes->m_Top, {105, 50, 1}, {3, 0.2f, 26.5f}, "moved top");
    Expect(*planes->m_Left, {50, 4, 1}, {3 - 27.5f, 0.2f, -0.5f}, "moved left");
}

TEST_F(PlanesControllerTest, WithoutTheFieldNothingIsPlaced) {
    // No field is assigned yet, so the planes keep their inactive state and unit scale.
    planes->SetUP(6, 10);
    EXPECT_FALSE(planes->m_Top->GetGameObject().ActiveSelf());
    EXPECT_EQ(planes->m_Top->LocalScale(), glm::vec3(1.0f));

    planes->m_FarmLandManager = field;
    planes->m_Left = nullptr; // a missing plane is skipped, the others are placed
    planes->SetUP(6, 10);
    EXPECT_TRUE(planes->m_Right->GetGameObject().ActiveSelf());
}

} // namespace
