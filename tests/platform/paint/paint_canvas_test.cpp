// The painting canvas on small pictures made here: strokes stay in the area they start in, the bucket fills
// exactly one area, the eraser and clear take paint away, patterns paint their two colours, the composed
// pixels keep the lines on top and change only where paint changed, bad points cost nothing; and the scene
// component reads its paint layer mask after input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/paint/paint_canvas.h"
#include "platform/paint/painting.h"
#include "platform/scene/world.h"

namespace {

using cc::paint::Canvas;
using cc::paint::Rgba;

constexpr int kW = 40, kH = 20;
constexpr Rgba kRed{255, 0, 0, 255};

/// A 40 x 20 picture split by a line down column 20: area 1 on the left, area 2 on the right.
Canvas TwoAreas() {
    Canvas c(kW, kH);
    std::vector<std::uint8_t> lines(kW * kH, 0);
    for (int y = 0; y < kH; ++y) lines[y * kW + 20] = 255;
    c.SetLineArt(lines);
    c.SetColor(kRed);
    c.SetBrushRadius(3);
    return c;
}

int PaintedIn(const Canvas& c, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = x0; x < x1; ++x) n += c.PaintAt(x, y).a != 0;
    return n;
}

TEST(PaintCanvas, LinesSplitThePaperIntoAreasAndAShortListMeansNoLines) {
    Canvas c = TwoAreas();
    EXPECT_EQ(c.areas(), 2);
    EXPECT_EQ(c.AreaAt(5, 5), 1);
    EXPECT_EQ(c.AreaAt(20, 5), 0);
    EXPECT_EQ(c.AreaAt(30, 5), 2);
    EXPECT_EQ(c.AreaAt(-1, 5), 0);
    c.SetLineArt(std::vector<std::uint8_t>(10, 255));
    EXPECT_EQ(c.areas(), 1);
    EXPECT_EQ(c.AreaAt(20, 5), 1);
}

TEST(PaintCanvas, AStrokeStaysInTheAreaWhereItStartsOrFirstReaches) {
    struct Case {
        const char* what;
        cc::Vec2 from, to;
        bool leftPainted, rightPainted;
    };
    const Case cases[] = {
        {"left to right", {5, 10}, {35, 10}, true, false},
        {"right to left", {35, 10}, {5, 10}, false, true},
        {"from the line, rightwards", {20, 10}, {35, 10}, false, true},
    };
    for (const Case& k : cases) {
        Canvas c = TwoAreas();
        c.Press(k.from);
        c.DragTo(k.to);
        c.Release();
        EXPECT_EQ(PaintedIn(c, 0, 20) > 0, k.leftPainted) << k.what;
        EXPECT_EQ(PaintedIn(c, 21, kW) > 0, k.rightPainted) << k.what;
        EXPECT_EQ(c.PaintAt(20, 10).a, 0) << k.what << ": the line itself is never painted";
        EXPECT_EQ(c.paintedPixels(), PaintedIn(c, 0, kW)) << k.what;
    }
}

TEST(PaintCanvas, TheBucketFillsExactlyOneAreaAndNothingOnALine) {
    Canvas c = TwoAreas();
    c.SetTool(cc::paint::Tool::Fill);
    c.Press({30, 3});
    c.Release();
    EXPECT_EQ(PaintedIn(c, 21, kW), 19 * kH);
    EXPECT_EQ(PaintedIn(c, 0, 21), 0);
    EXPECT_FALSE(c.Fill({20, 3}));
    EXPECT_FALSE(c.Fill({-5, 3}));
}

TEST(PaintCanvas, EraserAndClearTakePaintAwayAndTheBrushStaysInItsRange) {
    Canvas c = TwoAreas();
    c.Fill({5, 5});
    ASSERT_EQ(c.paintedPixels(), 20 * kH);
    c.SetTool(cc::paint::Tool::Erase);
    c.Press({5, 10});
    c.Release();
    EXPECT_GT(c.paintedPixels(), 0);
    EXPECT_LT(c.paintedPixels(), 20 * kH);
    EXPECT_EQ(c.PaintAt(5, 10).a, 0);
    c.Clear();
    EXPECT_EQ(c.paintedPixels(), 0);
    for (auto [asked, got] :
         {std::pair{0, Canvas::kMinBrush}, {-4, Canvas::kMinBrush}, {12, 12}, {9999, Canvas::kMaxBrush}}) {
        c.SetBrushRadius(asked);
        EXPECT_EQ(c.brushRadius(), got) << asked;
    }
}

TEST(PaintCanvas, APatternPaintsBothOfItsColours) {
    const Rgba ink{10, 20, 200, 255}, ground{250, 250, 200, 255};
    for (int kind = 0; kind < cc::paint::kPatternKinds; ++kind) {
        Canvas c = TwoAreas();
        c.SetPattern(cc::paint::MakePattern(static_cast<cc::paint::PatternKind>(kind), ink, ground, 8));
        c.SetTool(cc::paint::Tool::Pattern);
        c.Fill({5, 5});
        int inks = 0, grounds = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < 20; ++x) {
                inks += c.PaintAt(x, y) == ink;
                grounds += c.PaintAt(x, y) == ground;
            }
        EXPECT_GT(inks, 0) << kind;
        EXPECT_GT(grounds, 0) << kind;
        EXPECT_EQ(inks + grounds, 20 * kH) << kind;
    }
}

TEST(PaintCanvas, ComposedPixelsKeepTheLinesOnTopAndChangeOnlyWithThePaint) {
    Canvas c = TwoAreas();
    std::vector<std::uint8_t> rgba;
    c.ComposeInto(rgba);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kW * kH * 4));
    auto px = [&](int x, int y) { return &rgba[(y * kW + x) * 4]; };
    EXPECT_EQ(px(5, 5)[0], 255);  // white paper
    EXPECT_EQ(px(5, 5)[1], 255);
    const std::uint64_t before = c.version();
    c.Press({5, 5});
    c.Release();
    EXPECT_GT(c.version(), before);
    c.ComposeInto(rgba);
    EXPECT_EQ(px(5, 5)[0], 255);
    EXPECT_EQ(px(5, 5)[1], 0);     // red
    EXPECT_LT(px(20, 5)[0], 100);  // the line stays dark
    // Painting a pixel the colour it already has changes nothing.
    const std::uint64_t same = c.version();
    c.Press({5, 5});
    c.Release();
    EXPECT_EQ(c.version(), same);
}

TEST(PaintCanvas, PointsThatAreNotNumbersOrFarAwayCostNothing) {
    Canvas c = TwoAreas();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    c.Press({nan, 5});
    EXPECT_FALSE(c.stroking());
    c.Press({5, 5});
    c.DragTo({inf, 5});
    c.DragTo({1e30f, -1e30f});
    c.DragTo({nan, nan});
    c.Release();
    EXPECT_EQ(PaintedIn(c, 21, kW), 0);
    EXPECT_FALSE(c.Fill({nan, nan}));
    Canvas huge(1 << 20, -3);  // sides are clamped
    EXPECT_EQ(huge.width(), Canvas::kMaxSide);
    EXPECT_EQ(huge.height(), 1);
}

TEST(PaintCanvasComponent, APressIsPaintedOnlyIfTheMaskStillAllowsItAfterInput) {
    cc::World world;
    cc::Object& paper = world.Create("Paper");
    auto* canvas = paper.Add<cc::PaintCanvas>();
    world.StartPending();
    ASSERT_TRUE(paper.pixels);
    ASSERT_TRUE(paper.shape);  // a world canvas is pressed through a box of its own size
    const std::uint64_t shown = paper.pixels->version;

    // Pressed, then the mask goes to 0 in the same frame (a sticker took the press): nothing is painted.
    canvas->OnPointerDown({{}, {0, 0, 0}});
    canvas->paintLayerMask = 0;
    canvas->Update();
    canvas->OnDrag({{}, {1, 0, 0}});
    canvas->Update();
    EXPECT_EQ(canvas->coloured, 0);
    EXPECT_EQ(paper.pixels->version, shown);

    // Back on: a new press paints, and the drawable's version moves on so the front end uploads it again.
    canvas->paintLayerMask = 1;
    canvas->OnPointerDown({{}, {0, 0, 0}});
    canvas->OnDrag({{}, {1, 0.5f, 0}});
    canvas->OnPointerUp({{}, {}});
    canvas->Update();
    EXPECT_GT(canvas->coloured, 0);
    EXPECT_NE(paper.pixels->version, shown);
    EXPECT_EQ(paper.pixels->rgba.size(),
              static_cast<std::size_t>(paper.pixels->width * paper.pixels->height * 4));

    // Sides from scene data that no canvas can have are pulled into range.
    for (cc::Vec2 asked : {cc::Vec2{1e30f, -5}, cc::Vec2{std::nanf(""), 3}}) {
        cc::Object& odd = world.Create("Odd");
        auto* c = odd.Add<cc::PaintCanvas>();
        c->pixels = asked;
        EXPECT_FALSE(c->Problems().empty());
        c->Awake();
        EXPECT_GE(c->canvas().width(), 1);
        EXPECT_LE(c->canvas().width(), cc::paint::Canvas::kMaxSide);
        EXPECT_GE(c->canvas().height(), 1);
    }

    // A layer the mask leaves out paints nothing either.
    canvas->ClearPainting();
    paper.layer = 3;
    canvas->OnPointerDown({{}, {0, 0, 0}});
    canvas->Update();
    EXPECT_EQ(canvas->coloured, 0);
}

}  // namespace
