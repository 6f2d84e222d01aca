#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 400 x 1000 group at the centre of the reference canvas: its rectangle spans x 340..740 and
// y 460..1460. Padding left 10, right 20, top 30, bottom 40 and spacing 5 leave an inner area
// of 370 x 930 whose top-left corner is (350, 1430).
class VerticalLayout : public ::testing::Test {
protected:
    VerticalLayout() {
        Canvas& canvas = uitest::MakeCanvas("Canvas");
        RectTransform& rect = uitest::MakeElement("Rows", canvas.GetTransform(), {.size = {400, 1000}});
        group = &rect.GetGameObject().AddComponent<VerticalLayoutGroup>();
        group->Padding = {10, 20, 30, 40};
        group->Spacing = 5;
        rows[0] = &uitest::MakeElement("Row0", rect.GetTransform(), {.size = {100, 100}});
        rows[1] = &uitest::MakeElement("Row1", rect.GetTransform(), {.size = {150, 200}});
        rows[2] = &uitest::MakeElement("Row2", rect.GetTransform(), {.size = {80, 50}});
    }
    void ExpectRow(int i, float x, float top, float width, float height) {
        const Rect r = rows[i]->ScreenRect();
        EXPECT_NEAR(r.x, x, 1e-3f) << "row " << i;
        EXPECT_NEAR(r.y + r.height, top, 1e-3f) << "row " << i;
        EXPECT_NEAR(r.width, width, 1e-3f) << "row " << i;
        EXPECT_NEAR(r.height, height, 1e-3f) << "row " << i;
    }

    Engine engine;
    VerticalLayoutGroup* group = nullptr;
    RectTransform* rows[3] = {};
};

TEST_F(VerticalLayout, StacksChildrenFromTheTopWithPaddingAndSpacing) {
    ExpectRow(0, 350, 1430, 100, 100);
    ExpectRow(1, 350, 1325, 150, 200);
    ExpectRow(2, 350, 1120, 80, 50);
    // The rows' pivots stay where they were: the group positions them, whatever the pivot.
    rows[1]->Pivot = {0, 1};
    ExpectRow(1, 350, 1325, 150, 200);
}

TEST_F(VerticalLayout, ChildAlignmentPlacesTheColumnInTheInnerArea) {
    // 360 units of rows and spacing in an inner height of 930: 570 left over.
    group->ChildAlignment = TextAnchor::MiddleCenter;
    ExpectRow(0, 350 + (370 - 100) / 2.0f, 1430 - 285, 100, 100);
    ExpectRow(2, 350 + (370 - 80) / 2.0f, 1430 - 285 - 310, 80, 50);
    group->ChildAlignment = TextAnchor::LowerRight;
    ExpectRow(0, 720 - 100, 1430 - 570, 100, 100);
    ExpectRow(2, 720 - 80, 500 + 50, 80, 50); // the last row ends on the bottom padding
}

TEST_F(VerticalLayout, ControlledSizesComeFromPreferredSizesAndExpansion) {
    auto& element = rows[0]->GetGameObject().AddComponent<LayoutElement>();
    element.PreferredHeight = 60;
    element.PreferredWidth = 90;
    auto& label = rows[1]->GetGameObject().AddComponent<Label>();
    label.SetText("two\nlines");
    const glm::vec2 text = label.PreferredSize();
    group->ControlChildWidth = true;
    group->ControlChildHeight = true;
    // Row2 tells nothing: its preferred size is 0.
    ExpectRow(0, 350, 1430, 90, 60);
    ExpectRow(1, 350, 1430 - 65, text.x, text.y);
    ExpectRow(2, 350, 1430 - 65 - text.y - 5, 0, 0);

    group->ChildForceExpandWidth = true;
    group->ChildForceExpandHeight = true;
    const float share = (930 - (60 + text.y + 10)) / 3.0f;
    ExpectRow(0, 350, 1430, 370, 60 + share);
    ExpectRow(2, 350, 460 + 40 + share, 370, share); // the column fills the inner area exactly
    EXPECT_NEAR(group->PreferredSize().y, 70 + 60 + text.y + 10, 1e-3f);
}

TEST_F(VerticalLayout, ScaledChildrenTakeRoomByTheirScaleWhenAsked) {
    rows[0]->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRow(1, 350, 1325, 150, 200); // without the flag the scaled row keeps its slot
    group->ChildScaleHeight = true;
    ExpectRow(1, 350, 1430 - 50 - 5, 150, 200);
    rows[0]->GetGameObject().SetActive(false); // inactive rows take no room
    ExpectRow(1, 350, 1430, 150, 200);
    rows[1]->GetGameObject().AddComponent<LayoutElement>().IgnoreLayout = true;
    ExpectRow(2, 350, 1430, 80, 50);
}

TEST_F(VerticalLayout, ForceRebuildWritesThePositionsAtOnce) {
    group->ForceRebuild();
    EXPECT_EQ(rows[2]->AnchorMin, glm::vec2(0, 1));
    EXPECT_EQ(rows[2]->AnchoredPosition, glm::vec2(10 + 40, -(30 + 100 + 5 + 200 + 5 + 25)));
    rows[0]->SizeDelta.y = 300;
    group->ForceRebuild();
    EXPECT_EQ(rows[2]->AnchoredPosition.y, -(30 + 300 + 5 + 200 + 5 + 25));
    EXPECT_NEAR(rows[2]->GetTransform().Position().y, 1460 - 565, 1e-3f);
    // A disabled group leaves its children where they are.
    group->SetEnabled(false);
    rows[0]->SizeDelta.y = 100;
    group->ForceRebuild();
    EXPECT_EQ(rows[2]->AnchoredPosition.y, -565);
}

} // namespace
