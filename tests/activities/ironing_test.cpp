// The ironing and the folding on their real scene files, with garment pictures made here (the pictures of
// the art are the front end's to draw): the count and the repaint agree, so 85 % is reachable and 100 % the
// most; a smooth garment finishes at the iron's first touch and a finished one never again; the brush maps
// each axis by its own scale; the overlay takes 101 steps of 0.01 and finishes on the next; the iron keeps
// to its own name; and what the validator asks of both scenes' data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/home/folding.h"
#include "activities/home/ironing.h"
#include "activities/home/ironing_tools.h"
#include "platform/paint/pixel_texture.h"
#include "platform/runtime.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

using cc::paint::Rgba;
constexpr Rgba kSmooth{200, 100, 50, 255};
constexpr Rgba kCrease{90, 40, 20, 255};

/// What the pictures look like. Smooth: a border of 2 clear pixels around one colour. Crumpled: the same
/// with every pixel inside creased, except a hole (clear where the smooth one is not) at (10, 10) and a
/// thread sticking out (drawn where the smooth one is clear) at (0, 0). `smoothOnly` draws both alike.
struct Pictures {
    bool smoothOnly = false;
    static bool Inside(int x, int y, int w, int h) { return x >= 2 && y >= 2 && x < w - 2 && y < h - 2; }
    Rgba At(bool crumpled, int x, int y, int w, int h) const {
        if (crumpled && !smoothOnly) {
            if (x == 10 && y == 10) return {0, 0, 0, 0};
            if (x == 0 && y == 0) return kCrease;
            if (Inside(x, y, w, h)) return kCrease;
        }
        return Inside(x, y, w, h) ? kSmooth : Rgba{0, 0, 0, 0};
    }
    void Install() const {
        Pictures self = *this;
        cc::paint::SetSpritePixelSource(
            {[self](const std::string& name, int w, int h, std::vector<std::uint8_t>& rgba) {
                const bool crumpled = name.ends_with("_crumpled");
                rgba.resize(static_cast<std::size_t>(w) * h * 4);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        Rgba c = self.At(crumpled, x, y, w, h);
                        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
                    }
                return true;
            }});
    }
};

class Ironing : public cctest::SceneTest {
  public:
    void StartWith(Pictures pictures) {
        pictures.Install();
        Start("PressingScene2");
        scene = game::IronScene::instance.get();
        ASSERT_NE(scene, nullptr);
        shirt = Obj("Rack/Shirt").Get<game::DrawablePressing>();
        ASSERT_NE(shirt, nullptr);
    }
    void SetUp() override { StartWith({}); }
    void TearDown() override {
        cc::paint::SetSpritePixelSource({});
        game::DrawablePressing::Pen_Width = 20;
    }
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    /// The world point of a point of the shirt in its own units.
    cc::Vec3 OnShirt(float x, float y) { return Obj("Rack/Shirt").localToWorld().Apply({x, y, 0}); }
    /// Brush strokes over the whole shirt, row by row.
    void PressAll(game::DrawablePressing& g) {
        for (float y = -0.85f; y <= 0.85f; y += 0.2f) {
            g.BrushAt(OnShirt(-0.85f, y));
            g.BrushAt(OnShirt(0.85f, y));
            ASSERT_LE(g.percentage, 100.0f);
        }
    }
    bool Has(const std::vector<std::string>& problems, const std::string& part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    }

    game::IronScene* scene = nullptr;
    game::DrawablePressing* shirt = nullptr;
};

TEST_F(Ironing, TheCountAndTheRepaintAgreeSoEveryCountedPixelCanBePressed) {
    const cc::paint::PixelTexture& t = shirt->texture();
    const int inside = (t.width() - 4) * (t.height() - 4);
    // The hole counts (the smooth picture shows there); the thread does not (nothing to press it into).
    EXPECT_EQ(shirt->totalNumOfPixels, inside);
    PressAll(*shirt);
    EXPECT_EQ(shirt->count, shirt->totalNumOfPixels);
    EXPECT_EQ(shirt->percentage, 100.0f);
    EXPECT_EQ(shirt->Bar, 1.0f);
    EXPECT_EQ(t.Get(10, 10), kSmooth);
    EXPECT_EQ(t.Get(0, 0), kCrease);
    EXPECT_EQ(Obj("Canvas/Bar/BarFill").image->fillAmount, 1.0f);
    // Pressed again, nothing is counted twice.
    PressAll(*shirt);
    EXPECT_EQ(shirt->count, shirt->totalNumOfPixels);
}

TEST_F(Ironing, AtEightyFivePercentTheGarmentIsShownSmoothAndGoesOnce) {
    Wait(0.7f);
    cc::Object& iron = Obj("Iron");
    ASSERT_NE(iron.Get<game::IronDrag>(), nullptr);
    // Strokes row by row until 85 %, then the next touch of the iron finishes it.
    for (float y = -0.85f; shirt->percentage < game::DrawablePressing::kDone && y <= 0.85f; y += 0.2f) {
        shirt->BrushAt(OnShirt(-0.85f, y));
        shirt->BrushAt(OnShirt(0.85f, y));
    }
    ASSERT_GE(shirt->percentage, game::DrawablePressing::kDone);
    EXPECT_FALSE(shirt->finished);
    shirt->OnContactStay(iron);
    EXPECT_TRUE(shirt->finished);
    EXPECT_EQ(shirt->texture().Get(0, 0), (Rgba{0, 0, 0, 0})) << "fully smooth: the thread is gone too";
    EXPECT_EQ(iron.Get<game::IronDrag>(), nullptr);
    EXPECT_FALSE(iron.shape->enabled);
    // A later touch, or the controller asked again, finishes nothing more: one garment, one DressCome.
    shirt->OnContactStay(iron);
    scene->DressOut();
    Wait(2.2f);
    EXPECT_EQ(scene->DressCounter, 2);
    Wait(3);
    EXPECT_EQ(scene->DressCounter, 2);
}

TEST_F(Ironing, AGarmentWithNothingToPressFinishesAtTheIronsFirstTouch) {
    StartWith({.smoothOnly = true});
    EXPECT_EQ(shirt->totalNumOfPixels, 0);
    Wait(0.7f);
    shirt->OnContactStay(Obj("Iron"));
    EXPECT_TRUE(shirt->finished);
    EXPECT_EQ(Obj("Iron").Get<game::IronDrag>(), nullptr);
}

TEST_F(Ironing, EveryStepOnTheGarmentBuzzesAndOnlyTheIronCounts) {
    const std::size_t buzzes = rt.services().vibration->lengths().size();
    for (int i = 0; i < 5; ++i) shirt->OnContactStay(Obj("Iron"));
    EXPECT_EQ(rt.services().vibration->lengths().size(), buzzes + 5);
    EXPECT_EQ(rt.services().vibration->lengths().back(), 50);
    shirt->OnContactStay(Obj("Iron/DressColl"));
    EXPECT_EQ(rt.services().vibration->lengths().size(), buzzes + 5);
}

TEST_F(Ironing, TheBrushMapsEachAxisByTheGarmentsOwnScale) {
    // Stretched twice as tall: a point 0.4 right of and above the centre is still 40 pixels from it each way.
    Obj("Rack/Shirt").SetLocalScale({1, 2, 1});
    game::DrawablePressing::Pen_Width = 0;
    const cc::paint::PixelTexture& t = shirt->texture();
    ASSERT_EQ(t.pixelsPerUnit().x, 100);
    ASSERT_EQ(t.pixelsPerUnit().y, 100);
    shirt->BrushAt(OnShirt(0.4f, 0.4f));
    EXPECT_EQ(shirt->count, 1);
    EXPECT_EQ(t.Get(t.width() / 2 + 40, t.height() / 2 - 40), kSmooth);
}

TEST_F(Ironing, TheOverlayFadesInHundredthsAndFinishesOnTheStepAfterTheHundredAndFirst) {
    Wait(0.7f);
    auto* coll = Obj("Iron/DressColl").Get<game::DressColl>();
    ASSERT_NE(coll, nullptr);
    cc::Object& crumple = Obj("Rack/Jeans/Crumple");
    int lowered = 0;
    while (crumple.shape->enabled && lowered < 200) {
        const float before = crumple.sprite->color.a;
        coll->OnContactStay(crumple);
        if (crumple.sprite->color.a < before) ++lowered;
    }
    EXPECT_EQ(lowered, 101);
    EXPECT_LT(crumple.sprite->color.a, 0.0f);
    EXPECT_NEAR(coll->count, 1.01f, 1e-4f);
    EXPECT_FLOAT_EQ(coll->BarFill, coll->count);
    // Its shape is off: no later step touches it.
    coll->OnContactStay(crumple);
    EXPECT_NEAR(coll->count, 1.01f, 1e-4f);
}

TEST_F(Ironing, OnlyTheObjectNamedIronMovesWhenDragged) {
    cc::Object& spoon = rt.world().Create("Spoon");
    spoon.SetLocalPosition({1, 1, 0});
    spoon.shape = cc::Shape{};
    auto* tool = spoon.Add<game::IronDrag>();
    Frames(1);
    tool->OnPointerDown({{1060, 440}, {1, 1, 0}});
    tool->OnDrag({{1260, 440}, {3, 1, 0}});
    EXPECT_EQ(spoon.worldPosition().x, 1.0f);
    tool->OnPointerUp({});
}

TEST_F(Ironing, TheValidatorAsksForFiveGarmentsEachWithAPressingTarget) {
    EXPECT_EQ(scene->Problems(), std::vector<std::string>{});
    EXPECT_EQ(shirt->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Ironing&)> breakIt;
        std::function<std::vector<std::string>(Ironing&)> check;
        const char* message;
    };
    auto ofScene = [](Ironing& t) { return t.scene->Problems(); };
    auto ofShirt = [](Ironing& t) { return t.shirt->Problems(); };
    const Case cases[] = {
        {"four garments", [](Ironing& t) { t.scene->Dresses.pop_back(); }, ofScene, "exactly 5"},
        {"a garment with no target", [](Ironing& t) { t.Obj("Rack/Jeans/Crumple").tag = "Untagged"; },
         ofScene, "neither a DrawablePressing"},
        {"an iron without a shape", [](Ironing& t) { t.Obj("Iron").shape.reset(); }, ofScene,
         "no touch shape"},
        {"the garment off its layers", [](Ironing& t) { t.shirt->Drawing_Layers = 1; }, ofShirt,
         "Drawing_Layers"},
        {"no smooth picture", [](Ironing& t) { t.shirt->referenceImage.clear(); }, ofShirt,
         "no smooth picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = c.check(*this);
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(Has(problems, c.message)) << problems[0];
    }
}

class Folding : public cctest::SceneTest {};

TEST_F(Folding, TheValidatorAsksForFourGarmentsWithTheirHalvesAndThePile) {
    Folding& t = *this;
    t.Start("FoldingScene");
    game::FoldingScene* folding = game::FoldingScene::instance.get();
    ASSERT_NE(folding, nullptr);
    EXPECT_EQ(folding->Problems(), std::vector<std::string>{});
    folding->Folded.pop_back();
    t.rt.world().Destroy(t.Obj("Canvas/Clothes/Dress2/Whole").id());
    t.Frames(1);
    std::vector<std::string> problems = folding->Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("'Folded' lists 3"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("'Dress2'"), std::string::npos) << problems[1];
}

}  // namespace
