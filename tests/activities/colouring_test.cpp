// The colouring book on its real scene files and a small page fixture: the colouring screen's checks of its
// scene data, the colouring pages' selection and touch shapes, and a back button to a scene that is not
// there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/colouring_book.h"
#include "colouring/pattern_painting.h"
#include "core/game_manager.h"
#include "platform/paint/painting.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "support/scene_test.h"

namespace {

// The accessors search the world on each call instead of keeping a pointer, so they still find the
// right component after a test has loaded another scene. They dereference the result unchecked:
// the loaded scene must hold that component.
class ColouringScreen : public cctest::SceneTest {
  public:
    void SetUp() override { Start("scene_Tintora_NewUI_UseOnlyMaskForLocking 1"); }
    game::MyColorPaint& Paint() { return *rt.world().FindComponent<game::MyColorPaint>(); }
    cc::PaintCanvas& Canvas() { return *rt.world().FindComponent<cc::PaintCanvas>(); }
};

TEST_F(ColouringScreen, ItsSceneDataIsWholeAndEachBreakIsNamed) {
    EXPECT_TRUE(Paint().Problems().empty());
    EXPECT_TRUE(Canvas().Problems().empty());
    // Two independent breaks, an emptied reference and a list one entry short, must give two
    // messages in this order. The size is asserted first because both entries are indexed below.
    Paint().StampImage = cc::ObjectRef();
    Paint().LockImage.pop_back();
    std::vector<std::string> p = Paint().Problems();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NE(p[0].find("StampImage"), std::string::npos);
    EXPECT_NE(p[1].find("LockImage"), std::string::npos);
    // Without a front end no line drawings are known, so the canvas only checks its size here.
    Canvas().pixels = {0, 10};
    EXPECT_FALSE(Canvas().Problems().empty());
}

TEST_F(ColouringScreen, TheChosenDrawingShowsAndOneOutsideTheListShowsTheFirst) {
    // 6 is the last index with a drawing of its own; 7, a negative number and a huge one all fall
    // back to 0.
    for (auto [chosen, shown] : {std::pair{3, 3}, {6, 6}, {7, 0}, {-1, 0}, {1000000, 0}}) {
        // The choice lives in the game manager, outside the scene, and has to be set before the
        // load because the screen takes it up while starting.
        game::GameManager::Instance().SelectedDraw = chosen;
        ASSERT_TRUE(rt.scenes().LoadScene("scene_Tintora_NewUI_UseOnlyMaskForLocking 1"));
        Frames(2);
        EXPECT_EQ(Canvas().drawing, shown) << chosen;
    }
}

TEST_F(ColouringScreen, ThePatternScreenKeepsTheDrawingOfItsSceneData) {
    game::GameManager::Instance().SelectedDraw = 5;
    ASSERT_TRUE(rt.scenes().LoadScene("scene_Tintora_NewUI_PaintAreaLockMask 1"));
    Frames(2);
    // Index 0 is also what the fallback would give for 5, so the list itself is compared too: it
    // holds just this scene's one drawing.
    EXPECT_EQ(Canvas().drawing, 0);
    EXPECT_EQ(Canvas().drawings, std::vector<std::string>{"colouring/baby"});
}

TEST_F(ColouringScreen, TheStripAndThePatternScreenNameWhatTheirSceneDataLacks) {
    ASSERT_TRUE(rt.scenes().LoadScene("DrawingSelection"));
    Frames(2);
    auto& strip = *rt.world().FindComponent<game::SelectDrawing>();
    EXPECT_TRUE(strip.Problems().empty());
    strip.Left = cc::ObjectRef();
    // Renaming the object makes its path lookup fail, a second problem beside the emptied Left
    // reference.
    rt.world().FindPath("Canvas/Strip/Content")->name = "Strip content";
    EXPECT_EQ(strip.Problems().size(), 2u);

    // This load replaces the strip's scene, so `strip` must not be used from here on.
    ASSERT_TRUE(rt.scenes().LoadScene("scene_Tintora_NewUI_PaintAreaLockMask 1"));
    Frames(2);
    auto& patterns = *rt.world().FindComponent<game::BtnsSelection>();
    EXPECT_TRUE(patterns.Problems().empty());
    // One list becomes too short and the other too long; each counts as a problem of its own.
    patterns.Shinetool.pop_back();
    patterns.Shine.push_back(rt.world().FindPath("Room/Paper"));
    EXPECT_EQ(patterns.Problems().size(), 2u);
}

// Runs the pages on a runtime of its own with a small scene loaded by file path. The game manager
// outlives a test, so it is reset first, and the build list is loaded so that scene requests by
// name can be checked against it.
class ColouringPages : public ::testing::Test {
  public:
    void SetUp() override {
        game::GameManager::ResetForNewRun();
        std::string error;
        ASSERT_TRUE(rt.scenes().LoadBuildList(error)) << error;
        ASSERT_TRUE(rt.scenes().LoadSceneFile(std::string(CC_SOURCE_DIR) +
                                              "/tests/fixtures/colouring_pages_fixture.json"));
        Frames(2);
        pages = game::Coloring::instance.get();
        ASSERT_NE(pages, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step();
    }
    cc::Object& Obj(const std::string& path) { return *rt.world().FindPath(path); }
    // Reads the shape's own flag, not whether its page is active, so a hidden page can still
    // answer true. Touchable(2, 1) looks at "Pages/Page2/Part1/Touch".
    bool Touchable(int page, int part) {
        return Obj("Pages/Page" + std::to_string(page) + "/Part" + std::to_string(part) + "/Touch")
            .shape->enabled;
    }
    cc::Runtime rt{cc::RuntimeConfig{.root = CC_SOURCE_DIR}};
    game::Coloring* pages = nullptr;
};

TEST_F(ColouringPages, APageOpensWithNoPartTouchableUntilEnableButtonAndThenOnlyPartOne) {
    EXPECT_TRUE(Obj("Sounds/ColoringBgSound").sound->playing);
    pages->SelectionBtn(2);
    EXPECT_FALSE(Obj("Selection").activeSelf());
    EXPECT_TRUE(Obj("Pages/Page2").activeSelf());
    EXPECT_FALSE(Obj("Pages/Page1").activeSelf());
    // Buttons count pages from 1 and CurrentObject from 0, so page 2 is stored as 1.
    EXPECT_EQ(pages->CurrentObject, 1);
    EXPECT_EQ(pages->ObjectName, "Page2");
    EXPECT_TRUE(Obj("Sounds/CollectSound4").sound->playing);
    EXPECT_FALSE(Touchable(2, 1));
    EXPECT_FALSE(Touchable(2, 2));
    pages->Enable_Button();
    EXPECT_TRUE(Touchable(2, 1));
    EXPECT_FALSE(Touchable(2, 2));
    EXPECT_TRUE(Touchable(1, 1)) << "the page not shown is left alone";

    pages->OpenSelection();
    EXPECT_TRUE(Obj("Selection").activeSelf());
    EXPECT_FALSE(Obj("Pages/Page2").activeSelf());
}

TEST_F(ColouringPages, ColourVoicesAndBadNumbersAndABackButtonToNowhere) {
    pages->ColorVoiceSound(2);
    EXPECT_EQ(game::GameManager::Instance().ColorNumberNew, 2);
    EXPECT_TRUE(Obj("Sounds/Blue").sound->playing);
    pages->ColorVoiceSound(9);  // no such voice: the number is kept, nothing plays
    EXPECT_EQ(game::GameManager::Instance().ColorNumberNew, 9);

    pages->SelectionBtn(3);  // no third page: nothing changes but the selection closing
    EXPECT_EQ(pages->CurrentObject, 0);
    // CurrentObject 0 is also page 1's index, so this makes sure the refused number did not open
    // that page instead.
    EXPECT_FALSE(Obj("Pages/Page1").activeSelf());

    // "MiniGameSelection" is not in the build list: the request is refused and the pages stay.
    pages->BackButton();
    // Gives a scene change time to happen, had the request been accepted; the same instance must
    // still be there afterwards.
    Frames(2);
    EXPECT_EQ(game::Coloring::instance.get(), pages);
    EXPECT_TRUE(Obj("Pages").activeInHierarchy());
}

}  // namespace
