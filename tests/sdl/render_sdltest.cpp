// Screenshots of small worlds, rendered in software without a display: what is drawn where, in which order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/world.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/manifest.h"
#include "platform/sdl/png.h"
#include "platform/units.h"
#include "support/count_allocations.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadAssets(std::string(CC_SOURCE_DIR) + "/assets", error)) << error;
        dir_ = fs::temp_directory_path() / ("cc_render_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    /// Renders the world at 1920 x 1080 and reads the picture back.
    art::RgbaImage Shot(const std::string& name = "shot.png") {
        std::string path = (dir_ / name).string(), error;
        art::RgbaImage img;
        EXPECT_TRUE(RenderScenePng(world(), path, error)) << error;
        EXPECT_TRUE(art::ReadPicture(path, img, error)) << error;
        if (const char* keep = std::getenv("CC_KEEP_SHOTS"))
            fs::copy_file(path, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        return img;
    }
    static Rgb At(const art::RgbaImage& img, float x, float y) {
        const std::uint8_t* p = img.At(static_cast<int>(x), static_cast<int>(y));
        return {p[0], p[1], p[2]};
    }
    /// Reference pixel of a world point.
    static Vec2 Px(float wx, float wy) { return WorldToScreen({wx, wy, 0}); }

    Object& Box(const std::string& name, Vec3 at, float size, Color c, int order = 0) {
        Object& o = world().Create(name);
        Sprite s;
        s.resource = "shape/box";
        s.color = c;
        s.sortingOrder = order;
        s.size = {size, size};
        o.sprite = s;
        o.SetLocalPosition(at);
        return o;
    }
    Object& Canvas(int order) {
        Object& c = world().Create("Canvas");
        c.canvas = cc::Canvas{order};
        c.SetLocalScale({1 / kPixelsPerUnit, 1 / kPixelsPerUnit, 1});
        return c;
    }
    Object& UiImage(Object& canvas, Vec2 size, Color color) {
        Object& o = world().Create("Image", canvas.id());
        o.size = size;
        Image im;
        im.color = color;
        o.image = im;
        return o;
    }

    static bool Near(Rgb a, Rgb b, int tol = 12) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    /// A fresh, empty world for the next case of a table.
    void Reset() {
        owned_.reset();
        owned_ = std::make_unique<World>();
    }

    World& world() { return *owned_; }

    std::unique_ptr<World> owned_ = std::make_unique<World>();
    fs::path dir_;
    const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kCream{0xff, 0xf7, 0xec};
};

TEST_F(RenderTest, SpriteIsDrawnAtItsWorldPlaceWithItsTint) {
    Box("A", {2, 1, 0}, 1, {1, 0, 0, 1});
    art::RgbaImage img = Shot();
    ASSERT_EQ(img.width, 1920);
    ASSERT_EQ(img.height, 1080);
    Vec2 c = Px(2, 1);
    EXPECT_TRUE(Near(At(img, c.x, c.y), kRed));
    EXPECT_TRUE(Near(At(img, c.x + 45, c.y - 45), kRed));  // inside the 100-pixel square
    EXPECT_TRUE(Near(At(img, c.x + 60, c.y), kCream));     // just outside it
    EXPECT_TRUE(Near(At(img, 10, 10), kCream));
}

TEST_F(RenderTest, ShadowedDrawingsShowTheirFillAndTheirShadow) {
    // Shadowed drawings carry a margin around their box; their quads once went missing in software.
    Object& o = world().Create("Panel");
    Sprite s;
    s.resource = "ui/panel";
    o.sprite = s;
    o.SetLocalPosition({0, 0, 0});
    art::RgbaImage img = Shot();
    Vec2 c = Px(0, 0);
    Rgb centre = At(img, c.x, c.y);
    EXPECT_FALSE(Near(centre, kCream, 3)) << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_GT(centre.r, 240);  // the panel's near-white fill
}

TEST_F(RenderTest, SortingOrderDecidesWhichSpriteIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        bool firstOnTop;
    } cases[] = {{5, 1, true}, {1, 5, false}, {3, 3, false} /* equal: the later in the hierarchy wins */};
    for (const Case& k : cases) {
        Reset();
        Box("First", {0, 0, 0}, 2, {1, 0, 0, 1}, k.firstOrder);
        Box("Second", {0, 0, 0}, 2, {0, 0, 1, 1}, k.secondOrder);
        art::RgbaImage img = Shot();
        EXPECT_TRUE(Near(At(img, 960, 540), k.firstOnTop ? kRed : kBlue))
            << k.firstOrder << " vs " << k.secondOrder;
    }
}

TEST_F(RenderTest, PixelImagesShowTheirPixelsAndAreUploadedAgainOnlyForANewVersion) {
    Object& o = world().Create("Painting");
    PixelImage px;
    px.width = 4;
    px.height = 2;
    px.size = {4, 2};
    auto paint = [&](auto colourOf) {
        px.rgba.clear();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                Rgb c = colourOf(x);
                px.rgba.insert(px.rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                               static_cast<std::uint8_t>(c.b), 255});
            }
    };
    paint([&](int x) { return x < 2 ? kRed : kBlue; });
    px.version = NextPixelVersion();
    o.pixels = px;
    art::RgbaImage img = Shot();
    Vec2 left = Px(-1.5f, 0), right = Px(1.5f, 0);
    EXPECT_TRUE(Near(At(img, left.x, left.y), kRed));
    EXPECT_TRUE(Near(At(img, right.x, right.y), kBlue));
    EXPECT_TRUE(Near(At(img, Px(2.5f, 0).x, left.y), kCream));  // only its own size

    // New pixels under the same version are not uploaded again (the texture is kept); a new version is.
    paint([&](int) { return Rgb{0, 255, 0}; });
    o.pixels->rgba = px.rgba;
    img = Shot();
    EXPECT_TRUE(Near(At(img, left.x, left.y), kRed));
    o.pixels->version = NextPixelVersion();
    img = Shot();
    EXPECT_TRUE(Near(At(img, left.x, left.y), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(At(img, right.x, right.y), Rgb{0, 255, 0}));

    // Too few bytes for its sides: nothing is drawn, nothing is read past the end.
    o.pixels->rgba.resize(8);
    o.pixels->version = NextPixelVersion();
    img = Shot();
    EXPECT_TRUE(Near(At(img, left.x, left.y), kCream));
}

TEST_F(RenderTest, CanvasesDrawAboveTheWorldByTheirOwnOrder) {
    Box("World", {0, 0, 0}, 8, {1, 0, 0, 1}, 1000);
    Object& high = Canvas(2);
    UiImage(high, {200, 200}, {0, 1, 0, 1});
    Object& low = Canvas(-5);  // made later but sorted first
    UiImage(low, {400, 400}, {0, 0, 1, 1});
    art::RgbaImage img = Shot();
    EXPECT_TRUE(Near(At(img, 960, 540), {0, 255, 0}));  // the higher canvas on top
    EXPECT_TRUE(Near(At(img, 960 + 150, 540), kBlue));  // the lower canvas over the world sprite
    EXPECT_TRUE(Near(At(img, 960 + 300, 540), kRed));   // the world sprite beyond the canvases
}

TEST_F(RenderTest, ChildrenOfACanvasDrawInHierarchyOrder) {
    Object& c = Canvas(0);
    Object& back = UiImage(c, {300, 300}, {1, 0, 0, 1});
    UiImage(c, {300, 300}, {0, 0, 1, 1});
    art::RgbaImage before = Shot("a.png");
    EXPECT_TRUE(Near(At(before, 960, 540), kBlue));
    back.SetAsLastSibling();
    art::RgbaImage after = Shot("b.png");
    EXPECT_TRUE(Near(At(after, 960, 540), kRed));
}

TEST_F(RenderTest, ImageFillShowsOnlyItsShare) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 shown, hidden;  // offsets from the image centre in reference pixels (y down)
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {-100, 0}, {100, 0}},
        {FillMethod::Horizontal, 1, 0.5f, {100, 0}, {-100, 0}},
        {FillMethod::Vertical, 0, 0.5f, {0, 100}, {0, -100}},       // from the bottom
        {FillMethod::Vertical, 1, 0.25f, {0, -180}, {0, 0}},        // from the top
        {FillMethod::Radial, 0, 0.25f, {100, -100}, {-100, -100}},  // clockwise from the top: the upper right
        {FillMethod::Radial, 0, 0.75f, {-100, 100}, {-100, -100}},
        {FillMethod::Horizontal, 0, 0.0f, {0, 0}, {0, 0}},
    };
    for (const Case& k : cases) {
        Reset();
        Object& c = Canvas(0);
        Object& im = UiImage(c, {400, 400}, {0, 0, 1, 1});
        im.image->filled = true;
        im.image->fillMethod = k.method;
        im.image->fillOrigin = k.origin;
        im.image->fillAmount = k.amount;
        art::RgbaImage img = Shot();
        std::string label = std::to_string(static_cast<int>(k.method)) + "/" + std::to_string(k.origin) +
                            "/" + std::to_string(k.amount);
        if (k.amount > 0) {
            EXPECT_TRUE(Near(At(img, 960 + k.shown.x, 540 + k.shown.y), kBlue)) << label;
        }
        EXPECT_TRUE(Near(At(img, 960 + k.hidden.x, 540 + k.hidden.y), kCream)) << label;
    }
}

TEST_F(RenderTest, SpriteMasksHideOrRevealWhatTheyCover) {
    struct Case {
        MaskInteraction interaction;
        bool centreShows, edgeShows;
    } cases[] = {{MaskInteraction::None, true, true},
                 {MaskInteraction::VisibleInsideMask, true, false},
                 {MaskInteraction::VisibleOutsideMask, false, true}};
    for (const Case& k : cases) {
        Reset();
        Object& m = world().Create("Mask");
        m.mask = SpriteMask{"shape/circle", true, {2, 2}};
        Object& s = Box("Masked", {0, 0, 0}, 4, {1, 0, 0, 1});
        s.sprite->maskInteraction = k.interaction;
        art::RgbaImage img = Shot();
        EXPECT_TRUE(Near(At(img, 960, 540), k.centreShows ? kRed : kCream))
            << static_cast<int>(k.interaction);
        // 1.7 units right and up: inside the box, outside the round mask.
        Vec2 edge = Px(1.7f, 1.7f);
        EXPECT_TRUE(Near(At(img, edge.x, edge.y), k.edgeShows ? kRed : kCream))
            << static_cast<int>(k.interaction);
        // Inside the mask's square but outside its circle: the mask is round.
        Vec2 corner = Px(0.85f, 0.85f);
        if (k.interaction == MaskInteraction::VisibleInsideMask) {
            EXPECT_TRUE(Near(At(img, corner.x, corner.y), kCream));
        }
    }
}

// One fixture scene, probed at points whose colour each mask, fill and nine-slice decides.
TEST_F(RenderTest, TheDrawingFixtureShowsEachMaskFillAndSliceWhereItShould) {
    Value doc;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(std::string(CC_SOURCE_DIR) + "/tests/fixtures/draw_fixture.json", doc, error))
        << error;
    SceneLoadResult loaded = LoadScene(world(), doc, "draw_fixture.json");
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    art::RgbaImage img = Shot("fixture.png");
    const Rgb kGreen{0, 153, 0}, kPink{255, 102, 178};
    // Canvas points: reference pixels from the centre, y up.
    auto ui = [](float x, float y) { return Vec2{960 + x, 540 - y}; };
    struct Probe {
        const char* what;
        Vec2 at;
        bool coloured;  // the shape's own colour, or the background
        Rgb colour;
    } probes[] = {
        {"inside: the round mask's centre", Px(-6, 2), true, kRed},
        {"inside: the mask's square corner, outside its circle", Px(-6 + 0.85f, 2 + 0.85f), false, kRed},
        {"inside: beyond the mask", Px(-6 + 1.3f, 2), false, kRed},
        {"outside: under the square mask", Px(-2, 2), false, kBlue},
        {"outside: the square mask's corner", Px(-2 + 0.45f, 2 + 0.45f), false, kBlue},
        {"outside: beyond the mask", Px(-2 + 1.2f, 2), true, kBlue},
        {"horizontal fill: its left half", ui(-600 - 100, -250), true, kGreen},
        {"horizontal fill: its right half", ui(-600 + 100, -250), false, kGreen},
        {"vertical fill from the top: the top quarter", ui(-150, -250 + 160), true, kGreen},
        {"vertical fill from the top: below it", ui(-150, -250 + 60), false, kGreen},
        {"radial fill: the upper right", ui(250 + 60, -250 + 60), true, kGreen},
        {"radial fill: the lower right", ui(250 + 60, -250 - 60), false, kGreen},
        {"radial fill: the upper left", ui(250 - 60, -250 + 60), false, kGreen},
        {"nine-slice: the corner stays round", ui(-600 + 2, 420 + 58), false, kPink},
        {"nine-slice: beside the corner the edge is straight", ui(-600 + 40, 420 + 57), true, kPink},
        {"nine-slice: the middle", ui(0, 420), true, kPink},
    };
    for (const Probe& p : probes) {
        Rgb got = At(img, p.at.x, p.at.y);
        if (p.coloured)
            EXPECT_TRUE(Near(got, p.colour, 24)) << p.what << ": " << got.r << "," << got.g << "," << got.b;
        else
            EXPECT_TRUE(Near(got, kCream)) << p.what << ": " << got.r << "," << got.g << "," << got.b;
    }
    // A sliced bar cut by its fill: the left end keeps its round cap, the fill stops half way.
    Vec2 leftCap = ui(300 - 500 + 2, 150 + 43), leftBody = ui(300 - 500 + 60, 150),
         right = ui(300 + 250, 150);
    EXPECT_TRUE(Near(At(img, leftCap.x, leftCap.y), kCream)) << "the bar's end stays round";
    EXPECT_FALSE(Near(At(img, leftBody.x, leftBody.y), kCream)) << "the bar's filled part";
    EXPECT_TRUE(Near(At(img, right.x, right.y), kCream)) << "past the fill";
}

// Drawing a frame whose pictures are all made allocates nothing: not the walk, the sort, the batch,
// masks, fills, text or particles.
TEST_F(RenderTest, AFrameInSteadyStateAllocatesNothing) {
    Value doc;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(std::string(CC_SOURCE_DIR) + "/tests/fixtures/draw_fixture.json", doc, error))
        << error;
    ASSERT_TRUE(LoadScene(world(), doc, "draw_fixture.json").ok);
    Object& label = world().Create("Label", world().Find("Canvas")->id());
    label.size = {600, 100};
    label.text = Text{"Steady as she goes", {0, 0, 0, 1}, 60};
    Object& burst = world().Create("Burst");
    burst.particles = ParticleEffect{"sparkles", true, false, true, 2, 0, {}};
    // One whole loop of the burst first, so every particle's picture has been made.
    for (int i = 0; i < 130; ++i) {
        burst.particles->elapsed += 1.0 / 60;
        ASSERT_TRUE(DrawOffscreenFrame(world(), 1920, 1080, error)) << error;
    }
    long before = cctest::g_allocations.load();
    for (int i = 0; i < 30; ++i) {
        burst.particles->elapsed += 1.0 / 60;
        world().FindPath("Canvas/Horizontal")->image->fillAmount = 0.3f + 0.01f * static_cast<float>(i);
        DrawOffscreenFrame(world(), 1920, 1080, error);
    }
    EXPECT_EQ(cctest::g_allocations.load() - before, 0);
}

TEST_F(RenderTest, MissingResourceDrawsTheMarkerAndWarnsOnce) {
    TakeLogLines();
    Object& o = world().Create("Lost");
    o.sprite = Sprite{"no/such/sprite"};
    o.sprite->size = {2, 2};
    art::RgbaImage img = Shot("a.png");
    Shot("b.png");
    Rgb c = At(img, 960 + 10, 540 + 40);
    EXPECT_FALSE(Near(c, kCream));
    EXPECT_TRUE(Near(c, {255, 0, 255}) || Near(c, {40, 0, 40}) || Near(c, {255, 255, 255}));
    int warnings = 0;
    for (const std::string& line : TakeLogLines())
        warnings += line.find("no/such/sprite") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, TextLabelsAreDrawnInTheirColour) {
    Object& c = Canvas(0);
    Object& t = world().Create("Label", c.id());
    t.size = {800, 200};
    t.text = Text{"Hello", {0, 0, 1, 1}, 120};
    art::RgbaImage img = Shot();
    int blue = 0;
    for (int y = 440; y < 640; y += 2)
        for (int x = 560; x < 1360; x += 2)
            blue += Near(At(img, static_cast<float>(x), static_cast<float>(y)), kBlue, 30);
    EXPECT_GT(blue, 200);  // the glyphs' strokes
    EXPECT_TRUE(Near(At(img, 960, 200), kCream));
}

TEST_F(RenderTest, ParticlesShowOnlyWhilePlaying) {
    auto changed = [&](const art::RgbaImage& img) {
        int n = 0;
        for (int y = 140; y < 940; y += 4)
            for (int x = 560; x < 1360; x += 4)
                n += !Near(At(img, static_cast<float>(x), static_cast<float>(y)), kCream, 6);
        return n;
    };
    for (const char* effect : {"sparkles", "stars", "drops", "bubbles", "confetti"}) {
        Reset();
        Object& o = world().Create("Burst");
        ParticleEffect pe;
        pe.effect = effect;
        pe.duration = 1;
        pe.elapsed = 0.3;
        pe.playing = true;
        o.particles = pe;
        EXPECT_GT(changed(Shot()), 20) << effect;
        o.particles->playing = false;
        EXPECT_EQ(changed(Shot()), 0) << effect;
    }
}

// A stage's one-shot burst is seen above the stage's pop-up (a canvas); looping effects stay in the world,
// under the interface. Bursts keep their own size under a parent scaled 0.01, as the bath's root is.
TEST_F(RenderTest, OneShotBurstsDrawAboveThePopUpsAtTheirOwnSize) {
    for (bool loop : {false, true}) {
        Reset();
        Object& root = world().Create("Root");
        root.SetLocalScale({0.01f, 0.01f, 1});
        Object& o = world().Create("Burst", root.id());
        ParticleEffect pe;
        pe.effect = "confetti";
        pe.duration = 1;
        pe.elapsed = 0.6;
        pe.loop = loop;
        pe.playing = true;
        o.particles = pe;
        Object& c = Canvas(5);
        UiImage(c, {1000, 800}, {0, 0, 1, 1});  // the pop-up, opaque blue
        art::RgbaImage img = Shot(loop ? "loop.png" : "burst.png");
        int changed = 0;
        for (int y = 240; y < 840; y += 4)
            for (int x = 560; x < 1360; x += 4)
                changed += !Near(At(img, static_cast<float>(x), static_cast<float>(y)), kBlue, 10);
        if (loop)
            EXPECT_EQ(changed, 0) << "a looping effect of the world showed through the pop-up";
        else
            EXPECT_GT(changed, 200) << "the burst is hidden, or drawn at its parent's scale";
    }
}

TEST_F(RenderTest, SmallerPicturesKeepTheLayoutAndBadPathsFail) {
    Box("A", {2, 1, 0}, 1, {1, 0, 0, 1});
    std::string path = (dir_ / "deeper" / "folder" / "small.png").string(), error;
    ASSERT_TRUE(RenderScenePng(world(), path, error, 1280, 720)) << error;
    art::RgbaImage img;
    ASSERT_TRUE(art::ReadPicture(path, img, error)) << error;
    EXPECT_EQ(img.width, 1280);
    Vec2 c = Px(2, 1);
    EXPECT_TRUE(Near(At(img, c.x * 2 / 3, c.y * 2 / 3), kRed));

    EXPECT_FALSE(RenderScenePng(world(), "/proc/cc-no-such/shot.png", error));
    EXPECT_NE(error.find("screenshot"), std::string::npos);
    EXPECT_FALSE(RenderScenePng(world(), (dir_ / "x.png").string(), error, 0, 0));
}

// Every drawing of the manifest, a page of them at a time: none may fall back to the missing marker or
// lose a glyph (an emoji the font lacks). CC_KEEP_SHOTS=DIR keeps the pages to look at.
TEST_F(RenderTest, EverySpriteOfTheManifestDrawsWithoutWarnings) {
    std::vector<std::string> names;
    for (const char* n :
         {"bg/bathroom", "bg/kitchen", "bg/hospital", "bg/bedroom", "bg/shop", "bg/laundry", "bg/park"})
        names.push_back(n);
    TakeLogLines();
    for (const std::string& bg : names) {
        Reset();
        Object& o = world().Create("Background");
        o.sprite = Sprite{bg};
        Shot(std::string("bg_") + bg.substr(3) + ".png");
    }
    int page = 0;
    std::vector<std::string> items;
    Reset();
    auto flush = [&]() {
        Shot("sheet" + std::to_string(page++) + ".png");
        Reset();
        items.clear();
    };
    for (const auto& [name, drawing] : art::Current().sprites()) {
        if (name.rfind("bg/", 0) == 0) continue;
        int i = static_cast<int>(items.size());
        Object& o = world().Create(name);
        o.sprite = Sprite{name};
        o.sprite->size = {1.6f, 1.6f};
        o.SetLocalPosition(
            {-8.4f + static_cast<float>(i % 9) * 2.1f, 4.2f - static_cast<float>(i / 9) * 2.1f, 0});
        items.push_back(name);
        if (items.size() == 45) flush();
    }
    if (!items.empty()) flush();
    for (const std::string& line : TakeLogLines()) ADD_FAILURE() << line;
}

TEST_F(RenderTest, AdvertOverlayCoversTheScene) {
    Box("A", {0, 0, 0}, 2, {1, 0, 0, 1});
    AdOverlay ads;
    ads.interstitial = true;
    ads.interstitialLabel = "Hub";
    std::string path = (dir_ / "ad.png").string(), error;
    ASSERT_TRUE(RenderScenePng(world(), path, error, 1920, 1080, &ads)) << error;
    art::RgbaImage img;
    ASSERT_TRUE(art::ReadPicture(path, img, error));
    EXPECT_FALSE(Near(At(img, 960, 540), kRed, 40));           // the card hides the scene
    EXPECT_TRUE(Near(At(img, 300, 900), {255, 255, 255}, 6));  // inside the white card
    AdOverlayLayout l = GetAdOverlayLayout();
    EXPECT_TRUE(HitsAdClose(l.closeX, l.closeY));
    EXPECT_FALSE(HitsAdClose(960, 540));
}

}  // namespace
}  // namespace cc
