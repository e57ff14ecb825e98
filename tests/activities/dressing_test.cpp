// The dressing on its real scene file: reading the category from an icon's name, the validator's checks
// on icons and item buttons (each shown by breaking the loaded scene in one place), bad numbers ignored
// at run time, an icon taken away while held, and screenshots saved for sharing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/baby/baby_dressing.h"
#include "activities/baby/dressing_tools.h"
#include "core/game_manager.h"
#include "kit/character.h"
#include "platform/input/input.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

// Reading a name and checking it against the scene's lists are separate steps: "Image12" reads as
// 12 here, though the validator may still refuse such an icon. Signs, trailing letters, 0 and a
// third digit give no number, and neither does a name that ends at the fifth character.
TEST(IconNumber, IsThePlainNumberAfterTheFirstFiveCharacters) {
    struct Case {
        const char* name;
        std::optional<int> n;
    };
    const Case cases[] = {
        {"Image1", 1},
        {"Image7", 7},
        {"Image12", 12},
        {"Image", std::nullopt},
        {"scroller", std::nullopt},
        {"Image0", std::nullopt},
        {"ImageX", std::nullopt},
        {"Image-1", std::nullopt},
        {"Image3a", std::nullopt},
        {"Image+3", std::nullopt},
        {"Image123", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(game::IconNumber(c.name), c.n) << c.name;
}

// The members are public because the break functions in the case tables reach them through a
// Dressing reference, which C++ does not allow for protected members of a base class.
class Dressing : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("BabyDressing");
        dressing = game::BabyDressing::instance.get();
        coll = game::BabyDressingColl::instance.get();
        ASSERT_TRUE(dressing && coll);
    }
    // Joins the findings of both components, so a case need not know which of the two reports its
    // problem.
    std::vector<std::string> Problems() {
        std::vector<std::string> all = dressing->Problems();
        for (auto& p : coll->Problems()) all.push_back(p);
        return all;
    }
    // Reads the picture worn on the baby's own figure; the objects under Room/Worn are looked at
    // separately.
    std::string Sprite(const std::string& part) {
        return Obj("Room/UnicornBabby/Figure/" + part).sprite->resource;
    }

    game::BabyDressing* dressing = nullptr;
    game::BabyDressingColl* coll = nullptr;
};

TEST_F(Dressing, TheValidatorRefusesIconsWithoutACategoryAndItemButtonsWithoutAHighlight) {
    // The untouched scene must report nothing, otherwise a message found below could not be put
    // down to the break.
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Dressing&)> breakIt;
        const char* message;  // a part of the one message expected
    };
    const Case cases[] = {
        {"icon without a number", [](Dressing& t) { t.Obj("Canvas/Icons/Image3").name = "ImageX"; },
         "'ImageX'"},
        {"icon past the lists", [](Dressing& t) { t.Obj("Canvas/Icons/Image3").name = "Image9"; },
         "'Image9'"},
        // Toy item n lights Toyshine n: nine toys need ten entries.
        {"toy highlights one short",
         [](Dressing& t) { t.dressing->Toyshine.erase(t.dressing->Toyshine.begin()); }, "ToyChange(9)"},
        {"bib button numbered 0",
         [](Dressing& t) { t.Obj("Canvas/Scrollers/Strip1/Item1").button->onClick[0].argument = 0; },
         "BibChange(0)"},
        {"dress button past the pictures",
         [](Dressing& t) {
             // 40 lies past the dress pictures. The button has to be changed in the loaded scene,
             // as the validator takes the item number from the button's bound argument.
             t.Obj("Canvas/Scrollers/Strip2/Item6").button->onClick[0].argument = 40;
             // Fills the highlight list up to 40 entries with copies of the first, so that a
             // missing highlight does not stand in for the missing picture.
             t.dressing->DressShine.resize(40, t.dressing->DressShine[0]);
             // Answers for the resource lookup: each name counts as present except the one picture
             // under test, whatever is on the disk.
             t.rt.scenes().loadOptions.resourceKnown = [](std::string_view, std::string_view name) {
                 return name != "dressbaby/shirt40";
             };
         },
         "'dressbaby/shirt40'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads the scene anew for each case, so one break does not carry over into the next.
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = Problems();
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // One break may bring up several findings, so all of them are searched and the order does
        // not matter.
        for (const auto& p : problems) found = found || p.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << problems[0];
    }
}

TEST_F(Dressing, BadNumbersAreIgnoredAtRunTime) {
    // An icon whose name the lists do not cover arrives on the baby: nothing is worn, nothing opens.
    cc::Object& icon = Obj("Canvas/Icons/Image3");
    // "Image9" reads as the number 9 but has no list entry, while "scroller" gives no number at
    // all. The two names take different ways to the same refusal.
    icon.name = "Image9";
    coll->OnContactBegin(icon);
    icon.name = "scroller";
    coll->OnContactBegin(icon);
    EXPECT_FALSE(Obj("Canvas/Scrollers").activeSelf());
    EXPECT_EQ(dressing->IndicationSequence, 0);
    // Item numbers without a button: no highlight, nothing worn, no flag.
    for (int n : {0, -3, 7, 1000}) dressing->DressChange(n);
    // One past the last of each: the toys end at 9 and the bibs at 8, as the accepted calls
    // further down show.
    dressing->ToyChange(10);
    dressing->BibChange(9);
    EXPECT_FALSE(Obj("Room/Worn/Dress").activeSelf());
    EXPECT_FALSE(Obj("Room/Worn/toy").activeSelf());
    EXPECT_FALSE(game::GameManager::Instance().pick1);
    // No expectation belongs to these two calls; they pass by returning normally for a number
    // below and one above the range.
    dressing->ToysClicked(0);
    dressing->ToysClicked(4);
    // The last of each is fine.
    dressing->ToyChange(9);
    dressing->BibChange(8);
    EXPECT_EQ(Sprite("ArmR/Toy"), "toy/toy9");
    EXPECT_EQ(Sprite("Bib"), "bib/8");
}

TEST_F(Dressing, ASecondItemReplacesTheFirstAndMovesTheHighlight) {
    // The second choice has to undo the first: item 2 loses its highlight, item 5 gains one, and
    // the figure shows hat 5 alone.
    dressing->HatChange(2);
    dressing->HatChange(5);
    EXPECT_EQ(Sprite("Head/Hat"), "hat/hat5");
    EXPECT_FALSE(Obj("Canvas/Scrollers/Strip3/Item2/Shine").activeSelf());
    EXPECT_TRUE(Obj("Canvas/Scrollers/Strip3/Item5/Shine").activeSelf());
    // Worn items follow the baby's pose: the shoe is the leg's own child.
    dressing->ShoesChange(3);
    // One call dresses both feet with the same picture.
    EXPECT_EQ(Sprite("LegL/ShoeL"), "shoes/3");
    EXPECT_EQ(Sprite("LegR/ShoeR"), "shoes/3");
}

TEST_F(Dressing, AnIconTakenAwayWhileHeldShowsAndTakesTouchesAgain) {
    cc::Object& icon = Obj("Canvas/Icons/Image2");
    // Input is queued and takes effect in the next frame, so each step here is followed by Frames.
    rt.input().QueueDown({140, 240});
    Frames(1);
    ASSERT_EQ(rt.input().pressed(), icon.id());
    // Over the baby: it vanishes in the hand.
    for (int i = 0; i < 20; ++i) {
        // Twenty small moves, one per frame, carry the icon from (140, 240) to (710, 525), so
        // contacts are looked for along the way and not just at the end.
        rt.input().QueueMove({140.0f + 30 * i, 240.0f + 15 * i});
        Frames(1);
    }
    // These two must hold first: if the icon were still visible and touchable, the checks after
    // the removal would prove nothing.
    ASSERT_EQ(icon.image->color.a, 0);
    ASSERT_FALSE(icon.shape->enabled);
    // The component goes while the pointer is still down, so no release has happened that could
    // bring the icon back; the removal itself has to do it.
    icon.Remove<game::BabyDressDrag>();
    Frames(1);
    EXPECT_EQ(icon.image->color.a, 1);
    EXPECT_TRUE(icon.shape->enabled);
    rt.input().QueueUp();
    Frames(1);
}

// Runs without a scene: the headless services get a folder and a capture function of the test's
// own, so the sharing can be followed on the real file system.
class ShareScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of this process's own: ctest runs the cases of this fixture side by side.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("cradlecare-share-test-" + std::to_string(::getpid()));
        // A process number can come round again, so leftovers of an earlier run are cleared first.
        // The Pictures folder is not created here; the sharing has to make it.
        std::filesystem::remove_all(dir);
        services = cc::MakeHeadlessServices();
        services->picturesDir = (dir / "Pictures").string();
        // Looks at failCapture when it is called, so a test can switch between failure and success
        // after SetUp.
        services->capture = [this](const std::string& path, std::string& error) {
            if (failCapture) {
                error = "no frame";
                return false;
            }
            // The temporary stream closes at the end of the statement, so the file is complete
            // before success is reported.
            std::ofstream(path) << "png";
            return true;
        };
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::unique_ptr<cc::Services> services;
    bool failCapture = false;
};

TEST_F(ShareScreenshot, EachPictureIsANewFileInThePicturesFolderHandedToTheShareSheet) {
    std::string first = cc::ShareScreenshot(*services, "Look!");
    // Called straight after the first, so names that depended on a coarse clock alone would clash.
    std::string second = cc::ShareScreenshot(*services, "Again!");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), dir / "Pictures");
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    ASSERT_EQ(services->share->shared().size(), 2u);
    EXPECT_EQ(services->share->shared()[0].pngPath, first);
    EXPECT_EQ(services->share->shared()[1].text, "Again!");
}

TEST_F(ShareScreenshot, NothingIsSharedWithoutAFolderOrAPicture) {
    failCapture = true;
    EXPECT_EQ(cc::ShareScreenshot(*services, "x"), "");
    // Each of the three attempts has one thing missing and the rest in order: first the picture,
    // then the folder, then the capture function. That is why failCapture and picturesDir are put
    // back in between.
    services->picturesDir.clear();
    failCapture = false;
    EXPECT_EQ(cc::ShareScreenshot(*services, "x"), "");
    services->picturesDir = (dir / "Pictures").string();
    services->capture = nullptr;
    EXPECT_EQ(cc::ShareScreenshot(*services, "x"), "");
    // Asked once at the end, for the three attempts together.
    EXPECT_TRUE(services->share->shared().empty());
}

}  // namespace
