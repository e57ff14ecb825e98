// The makeover on its real scene file: which categories burst, highlights, the hint hands' timing, the
// make-up following the mother's blinks and moods, bad numbers ignored, and the validator's checks on
// item buttons and sprite lists (each shown by breaking the loaded scene in one place).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/mother/makeover.h"
#include "kit/character.h"
#include "platform/runtime.h"
#include "support/scene_test.h"

namespace {

// Each test loads the MomMakeOver scene, calls the activity's handlers directly instead of
// pressing its buttons, and reads the outcome back from scene objects found by path. Feedback
// shows in the particles' playing flags and the highlight images; what the mother wears is read
// through her named parts. Effects that take time are reached by stepping frames, 60 to the
// second. The validator test calls SetUp again for each case, so every break is made in a newly
// loaded scene.
class MakeOver : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("MomMakeOver");
        m = rt.world().FindComponent<game::MomMakeOver>();
        mom = rt.world().FindComponent<game::Character>();
        ASSERT_TRUE(m && mom);
        mom->blinks = false;  // blinks come when a test asks for one
    }
    bool AnyBurst() {
        for (int i = 0; i < 6; ++i)
            if (Obj("Stage/Bursts/Burst" + std::to_string(i)).particles->playing) return true;
        return false;
    }
    // Clears the flags by hand, so that a later AnyBurst sees only what the next handler started
    // and not a burst left from the call before.
    void StopBursts() {
        for (int i = 0; i < 6; ++i) Obj("Stage/Bursts/Burst" + std::to_string(i)).particles->playing = false;
    }
    // Reads the image's enabled flag, not whether the object is active, so a highlight can be
    // checked while the strip grid itself is closed.
    bool Lit(const std::string& strip, int item) {
        return Obj("Canvas/GridSelection/" + strip + "/Item" + std::to_string(item) + "/Shine")
            .image->enabled;
    }
    // A part that does not exist and one switched off, by itself or through a parent, both give
    // "(hidden)". A part faded to nothing still gives its picture's name.
    std::string Part(const char* name) {
        cc::Object* p = mom->Part(name);
        return p && p->activeInHierarchy() ? p->sprite->resource : "(hidden)";
    }

    game::MomMakeOver* m = nullptr;
    game::Character* mom = nullptr;
};

TEST_F(MakeOver, LensesAndLipstickPlayNoBurstEveryOtherCategoryDoes) {
    struct Case {
        const char* what;
        // Holds a pointer to a member function, so the object comes first: c.handler(*m, 2) on the
        // blush row calls m->ChangesBlueshes(2).
        std::function<void(game::MomMakeOver&, int)> handler;
        bool bursts;
    };
    const Case cases[] = {
        {"blush", &game::MomMakeOver::ChangesBlueshes, true},
        {"eye shadow", &game::MomMakeOver::ChangesEyeShades, true},
        {"eyebrows", &game::MomMakeOver::ChangesEyeBrows, true},
        {"lipstick", &game::MomMakeOver::ChangesLipStick, false},
        {"earrings", &game::MomMakeOver::ChangesEarings, true},
        {"lenses", &game::MomMakeOver::ChangesLenses, false},
        {"necklace", &game::MomMakeOver::Neclacechange, true},
    };
    for (const auto& c : cases) {
        StopBursts();
        c.handler(*m, 2);
        EXPECT_EQ(AnyBurst(), c.bursts) << c.what;
        // The same item again replays the feedback and leaves the picture as it was.
        StopBursts();
        c.handler(*m, 2);
        EXPECT_EQ(AnyBurst(), c.bursts) << c.what << " again";
    }
    EXPECT_EQ(Part("Blush"), "makeover/blush2");
    EXPECT_EQ(Part("Lips"), "makeover/lips2");
}

TEST_F(MakeOver, AnItemLightsOnlyItsOwnHighlightAndLeavesTheOtherCategoriesLit) {
    m->ChangesBlueshes(3);
    m->ChangesLipStick(1);
    m->ChangesBlueshes(5);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Lit("Strip1", n), n == 5) << n;
    EXPECT_TRUE(Lit("Strip4", 1));
    m->FalseLipsShine();
    EXPECT_FALSE(Lit("Strip4", 1));
    EXPECT_TRUE(Lit("Strip1", 5));
}

TEST_F(MakeOver, OnlyABlushShowsTheNextButton) {
    cc::Object& next = Obj("RewardCanvas/Nextbtn");
    m->ChangesEyeShades(1);
    m->ChangesEyeBrows(1);
    m->ChangesLipStick(1);
    m->ChangesEarings(1);
    m->ChangesLenses(1);
    m->Neclacechange(1);
    // One check covers the six calls above, since a button shown by any of them would still be
    // showing. The blush has to come last for that reason.
    EXPECT_FALSE(next.activeSelf());
    m->ChangesBlueshes(1);
    EXPECT_TRUE(next.activeSelf());
}

TEST_F(MakeOver, TheItemsHandComesOneAndAHalfSecondsAfterEachOpeningEvenPastAChoice) {
    cc::Object& hand = Obj("Canvas/Hand2");
    m->GridSelectionMakeUp(1);
    Frames(36);  // 0.6 s: an item chosen before the hand came
    m->ChangesBlueshes(1);
    EXPECT_FALSE(hand.activeSelf());
    // 36 + 37 = 73 frames, about 1.22 s from the opening but only 0.62 s from the choice. The hand
    // showing now proves that the choice neither cancelled the wait nor started it over.
    Frames(37);  // past 1.2 s from the opening
    EXPECT_TRUE(hand.activeSelf());
    m->ChangesBlueshes(2);  // the next item hides it
    EXPECT_FALSE(hand.activeSelf());
}

TEST_F(MakeOver, LensesShowOnOpenEyesAndTheLidShadeOnShutOnes) {
    m->ChangesLenses(3);
    m->ChangesEyeShades(4);
    // The choices get one frame to reach her face. Blink and SetMood below are checked with no
    // frame between, so the lenses and lid shade must follow the eyes at once.
    Frames(1);
    EXPECT_EQ(Part("LensL"), "makeover/lens3");
    EXPECT_EQ(Part("LensR"), "makeover/lens3");
    EXPECT_EQ(Part("LidShade"), "(hidden)");
    EXPECT_EQ(Part("EyeShade"), "makeover/shade4");
    mom->Blink();
    EXPECT_EQ(Part("LensL"), "(hidden)");
    EXPECT_EQ(Part("LidShade"), "makeover/lidshade4");
    Frames(12);  // the blink is over
    EXPECT_EQ(Part("LensL"), "makeover/lens3");
    EXPECT_EQ(Part("LidShade"), "(hidden)");
    // A laugh squeezes the eyes: no lens on them while it lasts.
    mom->SetMood("laughing");
    EXPECT_EQ(Part("LensL"), "(hidden)");
    mom->SetMood("calm");
    EXPECT_EQ(Part("LensL"), "makeover/lens3");
}

TEST_F(MakeOver, TheMothersOwnLipsFadeUnderTheLipstick) {
    EXPECT_EQ(mom->Part("Mouth")->sprite->color.a, 1);
    m->ChangesLipStick(2);
    Frames(1);
    // Checked by alpha because the mouth stays an active part: Part("Mouth") would go on giving
    // its picture.
    EXPECT_EQ(mom->Part("Mouth")->sprite->color.a, 0);
    EXPECT_EQ(Part("Lips"), "makeover/lips2");
}

TEST_F(MakeOver, NumbersOutsideTheListsChangeNothing) {
    for (int bad : {0, -1, 7, 1000}) {
        m->ChangesBlueshes(bad);
        m->ChangesLenses(bad);
        // 7 is one past the six items but still a category, as there are seven strips, so the grid
        // gets 8 instead.
        m->GridSelectionMakeUp(bad == 7 ? 8 : bad);
    }
    EXPECT_FALSE(Obj("RewardCanvas/Nextbtn").activeSelf());
    EXPECT_FALSE(Obj("Stage/MakeUp/Blush").activeSelf());
    EXPECT_FALSE(Obj("Stage/MakeUp/Lense1").activeSelf());
    EXPECT_FALSE(Obj("Canvas/GridSelection").activeSelf());
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(Lit("Strip1", n)) << n;
}

TEST_F(MakeOver, TheValidatorRefusesItemButtonsAndPicturesThatCannotWork) {
    // The unbroken scene must report nothing, or the single problem expected in each case below
    // could come from somewhere else.
    EXPECT_EQ(m->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(MakeOver&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"an item past its highlights",
         [](MakeOver& t) { t.Obj("Canvas/GridSelection/Strip1/Item2").button->onClick[0].argument = 7; },
         "ChangesBlueshes(7) has no highlight or picture"},
        {"a closed-lid list shorter than the eye shadows", [](MakeOver& t) { t.m->CloseShades.pop_back(); },
         "ChangesEyeShades(6) has no highlight or picture"},
        {"a picture that is no sprite",
         [](MakeOver& t) {
             t.m->Lenses[0] = "makeover/nothing";
             // Every name but this one counts as known, so the first lens is the only picture the
             // validator can object to.
             t.rt.scenes().loadOptions.resourceKnown = [](std::string_view, std::string_view name) {
                 return name != "makeover/nothing";
             };
         },
         "ChangesLenses: 'makeover/nothing' is no sprite"},
        {"a category button past the strips",
         [](MakeOver& t) { t.Obj("Canvas/Categories/Cat3").button->onClick[0].argument = 9; },
         "GridSelectionMakeUp(9) opens no strip"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = m->Problems();
        // Exactly one problem: a break must not set off complaints about buttons that still work.
        // Stopping here also keeps problems[0] from being read on an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
    }
}

}  // namespace
