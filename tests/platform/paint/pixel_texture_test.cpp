// A sprite's writable pixel copy: the mapping of local points to pixels on each axis by its own scale, the
// pen brush's squares along a line, whole-picture reads and writes, the version the front end watches, and
// the point query against shapes by layer.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "platform/paint/pixel_texture.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace {

using cc::paint::PixelPos;
using cc::paint::PixelTexture;
using cc::paint::Rgba;

using Marks = std::multiset<std::pair<int, int>>;

Marks StampedLine(PixelPos from, PixelPos to, int half, int width) {
    Marks m;
    cc::paint::StampLine(from, to, half, width, [&](int x, int y) { m.insert({x, y}); });
    return m;
}

TEST(PixelTexture, MapsLocalPointsByEachAxisOwnScale) {
    // 2 x 1 units at 10 pixels a unit: 20 x 10 pixels, origin top left, y down.
    PixelTexture t;
    t.Create({2, 1}, 10);
    ASSERT_EQ(t.width(), 20);
    ASSERT_EQ(t.height(), 10);
    struct Case {
        cc::Vec2 local;
        PixelPos pixel;
    } cases[] = {
        {{0, 0}, {10, 5}},          {{-1, 0.5f}, {0, 0}},
        {{1, -0.5f}, {20, 10}},     {{0.5f, 0.25f}, {15, 3}},  // 2.5 rounds away from zero
        {{0.04f, -0.04f}, {10, 5}}, {{0.06f, 0}, {11, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        EXPECT_EQ(t.PixelOf(c.local), c.pixel);
    }
    // A taller picture maps y by its own height.
    PixelTexture tall;
    tall.Create({2, 4}, 10);
    EXPECT_EQ(tall.height(), 40);
    EXPECT_EQ(tall.PixelOf({0.5f, 1}), (PixelPos{15, 10}));
    EXPECT_EQ(tall.pixelsPerUnit().y, 10);
    // A point that is not a number lands far off the picture.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(t.Contains(t.PixelOf({nan, 0}).x, 0));
}

TEST(PixelTexture, SidesAreBoundedAndPixelsStartClear) {
    PixelTexture t;
    t.Create({0, -3}, 100);  // a size that is not positive counts as one unit
    EXPECT_EQ(t.width(), 100);
    EXPECT_EQ(t.height(), 100);
    t.Create({1000, 0.001f}, 100);
    EXPECT_EQ(t.width(), PixelTexture::kMaxSide);
    EXPECT_EQ(t.height(), 1);
    EXPECT_EQ(t.Get(0, 0), (Rgba{0, 0, 0, 0}));
}

TEST(PixelTexture, ReadsAndWritesPixelsAndGivesTheFrontEndANewVersion) {
    PixelTexture t;
    t.Create({0.4f, 0.2f}, 10);  // 4 x 2
    t.Set(3, 1, {1, 2, 3, 4});
    t.Set(4, 1, {9, 9, 9, 9});   // outside: ignored
    t.Set(-1, 0, {9, 9, 9, 9});  // outside: ignored
    EXPECT_EQ(t.Get(3, 1), (Rgba{1, 2, 3, 4}));
    EXPECT_EQ(t.Get(4, 1), (Rgba{0, 0, 0, 0}));

    std::vector<Rgba> wrong(7), right(8, Rgba{5, 6, 7, 8});
    EXPECT_FALSE(t.SetPixels(wrong));
    EXPECT_EQ(t.Get(3, 1), (Rgba{1, 2, 3, 4}));
    ASSERT_TRUE(t.SetPixels(right));

    cc::PixelImage img;
    t.Apply(img);
    const std::uint64_t first = img.version;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 2);
    ASSERT_EQ(img.rgba.size(), 32u);
    EXPECT_EQ(img.rgba[0], 5);
    EXPECT_EQ(img.rgba[31], 8);
    t.Apply(img);
    EXPECT_GT(img.version, first);
}

TEST(PixelTexture, LoadsThroughTheInstalledSourceAndFailsClearWithout) {
    PixelTexture t;
    cc::paint::SetSpritePixelSource({});
    EXPECT_FALSE(t.Load("any", {0.2f, 0.1f}, 10));
    EXPECT_EQ(t.Get(1, 0), (Rgba{0, 0, 0, 0}));
    cc::paint::SetSpritePixelSource(
        {[](const std::string& name, int w, int h, std::vector<std::uint8_t>& rgba) {
            if (name != "red") return false;
            rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
            for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
            return true;
        }});
    ASSERT_TRUE(t.Load("red", {0.2f, 0.1f}, 10));
    EXPECT_EQ(t.Get(1, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_FALSE(t.Load("blue", {0.2f, 0.1f}, 10));
    cc::paint::SetSpritePixelSource({});
}

TEST(PenBrush, StampsASquareAroundOnePixel) {
    Marks m;
    cc::paint::Stamp({5, 5}, 2, 100, [&](int x, int y) { m.insert({x, y}); });
    EXPECT_EQ(m.size(), 25u);
    EXPECT_EQ(m.count({3, 3}), 1u);
    EXPECT_EQ(m.count({7, 7}), 1u);
    // The brush of the game: 41 x 41 pixels.
    m.clear();
    cc::paint::Stamp({50, 50}, 20, 100, [&](int x, int y) { m.insert({x, y}); });
    EXPECT_EQ(m.size(), 41u * 41u);
}

TEST(PenBrush, CoversTheWholeLineWithBothEnds) {
    // Half side 0: one pixel a square, so the marks are the line itself.
    Marks m = StampedLine({0, 0}, {10, 0}, 0, 100);
    for (int x = 0; x <= 10; ++x) EXPECT_GE(m.count({x, 0}), 1u) << x;
    EXPECT_EQ(m.count({11, 0}), 0u);
    // A slanted line reaches its far end exactly.
    m = StampedLine({3, 4}, {20, 13}, 0, 100);
    EXPECT_GE(m.count({3, 4}), 1u);
    EXPECT_GE(m.count({20, 13}), 1u);
    // A line of no length is one square.
    EXPECT_EQ(StampedLine({5, 5}, {5, 5}, 1, 100).size(), 9u);
}

TEST(PenBrush, SkipsColumnsOutsideThePicture) {
    Marks m = StampedLine({0, 5}, {0, 5}, 2, 3);
    for (const auto& [x, y] : m) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 2);
    }
    EXPECT_EQ(m.size(), 15u);  // columns 0, 1, 2 of five rows
    EXPECT_TRUE(StampedLine({-10, 0}, {-5, 0}, 2, 3).empty());
}

TEST(ShapeUnder, FindsEnabledShapesOnTheLayersOfTheMask) {
    cc::World world;
    cc::Physics physics(world);
    cc::Object& garment = world.Create("Garment");
    garment.layer = 8;
    garment.shape = cc::Shape{.kind = cc::ShapeKind::Box, .trigger = true, .size = {2, 2, 1}};
    cc::Object& round = world.Create("Round");
    round.layer = 3;
    round.SetLocalPosition({5, 0, 0});
    round.shape = cc::Shape{.kind = cc::ShapeKind::Circle, .radius = 1};
    const int garments = 1 << 8;
    struct Case {
        const char* what;
        cc::Vec2 at;
        int mask;
        bool hit;
    } cases[] = {
        {"inside, its layer", {0.5f, -0.9f}, garments, true},
        {"inside, another layer", {0.5f, -0.9f}, 1, false},
        {"outside", {1.2f, 0}, garments, false},
        {"in the circle", {5.7f, 0.7f}, 1 << 3, true},
        {"in the circle's box, out of the circle", {5.9f, 0.9f}, 1 << 3, false},
        {"both layers", {5, 0}, garments | (1 << 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cc::paint::ShapeUnder(world, physics, c.at, c.mask), c.hit);
    }
    garment.shape->enabled = false;
    EXPECT_FALSE(cc::paint::ShapeUnder(world, physics, {0, 0}, garments));
    garment.shape->enabled = true;
    garment.SetActive(false);
    EXPECT_FALSE(cc::paint::ShapeUnder(world, physics, {0, 0}, garments));
}

}  // namespace
