// The letterbox, the atlas packer, and the manifests that name every drawing and sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/atlas.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/manifest.h"
#include "platform/sdl/raster.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

TEST(Letterbox, KeepsSixteenByNineAndMapsBothWays) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    } cases[] = {{1920, 1080, 1, 0, 0},
                 {1280, 720, 2.0f / 3, 0, 0},
                 {1000, 1000, 1000.0f / 1920, 0, 218.75f},
                 {2560, 1080, 1, 320, 0}};
    for (const Case& k : cases) {
        draw::Letterbox l = draw::Letterbox::Fit(k.w, k.h);
        EXPECT_NEAR(l.scale, k.scale, 1e-4) << k.w << "x" << k.h;
        EXPECT_NEAR(l.offsetX, k.offsetX, 0.01) << k.w << "x" << k.h;
        EXPECT_NEAR(l.offsetY, k.offsetY, 0.01) << k.w << "x" << k.h;
        Vec2 back = l.ToReference(l.ToWindow({1500, 300}));
        EXPECT_NEAR(back.x, 1500, 0.01);
        EXPECT_NEAR(back.y, 300, 0.01);
    }
    // Points in the bars clamp to the picture's edge.
    draw::Letterbox l = draw::Letterbox::Fit(2560, 1080);
    EXPECT_EQ(l.ToReference({10, 500}).x, 0);
    EXPECT_EQ(l.ToReference({2550, 500}).x, 1920);
}

TEST(ShelfPacker, PlacesWithoutOverlapUntilThePageIsFull) {
    draw::ShelfPacker packer(256, 256);
    std::vector<draw::AtlasRect> placed;
    // Mixed sizes, as a scene's pictures come: every one fits inside the page and meets no other.
    int sizes[][2] = {{100, 60}, {30, 30}, {120, 60}, {256, 20}, {50, 58}, {90, 90}, {10, 10}, {200, 100}};
    for (auto& sz : sizes) {
        draw::AtlasRect r;
        if (!packer.Add(sz[0], sz[1], r)) continue;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 256);
        EXPECT_LE(r.y + r.height, 256);
        for (const draw::AtlasRect& o : placed)
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                         o.y < r.y + r.height)
                << sz[0] << "x" << sz[1] << " overlaps";
        placed.push_back(r);
    }
    EXPECT_GE(placed.size(), 7u);
    draw::AtlasRect r;
    EXPECT_FALSE(packer.Add(257, 1, r));  // wider than the page
    EXPECT_FALSE(packer.Add(0, 5, r));
    long used = 0;
    for (const draw::AtlasRect& o : placed) used += static_cast<long>(o.width) * o.height;
    EXPECT_EQ(packer.usedArea(), used);
    packer.Reset();
    EXPECT_TRUE(packer.Add(256, 256, r));  // empty again: the whole page
}

class ManifestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cc_manifest_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sounds");
        std::ofstream(dir_ / "sounds" / "pop.ogg") << "x";
        Write("ui.json", R"({"palette": {"pink": "#ffb3c7"}, "particles": {"sparkles": {"emoji": "✨"}}})");
        Write("sounds.json", R"({"sounds": {"pop": {"file": "sounds/pop.ogg", "length": 0.12}}})");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    bool Load(const std::string& sprites, std::string& error) {
        Write("sprites.json", sprites);
        return m_.Load(dir_.string(), error);
    }
    fs::path dir_;
    art::Manifests m_;
};

TEST_F(ManifestTest, NamesResolveThroughEntriesFamiliesAndPictures) {
    fs::create_directories(dir_ / "sprites" / "crib");
    std::ofstream(dir_ / "sprites" / "crib" / "On.png") << "png";
    std::string error;
    ASSERT_TRUE(Load(R"({"sprites": {
        "shape/box": {"layers": [{"rect": true, "fill": "@pink"}]},
        "bird/{n}": {"n": [1, 3], "size": 2, "layers": [{"circle": true, "fill": {"byN": ["#ff0000", "#00ff00"]}}]}
    }})",
                     error))
        << error;
    struct Case {
        const char* kind;
        const char* name;
        bool known;
    } cases[] = {
        {"sprite", "shape/box", true},   {"sprite", "bird/1", true},    {"sprite", "bird/3", true},
        {"sprite", "bird/4", false},     {"sprite", "bird/0", false},   {"sprite", "crib/On", true},
        {"sprite", "crib/Off", false},   {"sound", "pop", true},        {"sound", "shape/box", false},
        {"particles", "sparkles", true}, {"particles", "smoke", false}, {"music", "pop", false}};
    for (const Case& k : cases) EXPECT_EQ(m_.Known(k.kind, k.name), k.known) << k.kind << " " << k.name;
    // A family picks its varying values by member; the third wraps around to the first.
    EXPECT_EQ(m_.FindSprite("bird/2")->layers[0].fill->stops[0], (Color{0, 1, 0, 1}));
    EXPECT_EQ(m_.FindSprite("bird/3")->layers[0].fill->stops[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(m_.FindSprite("bird/3")->size, (Vec2{2, 2}));
    EXPECT_FALSE(m_.FindSprite("crib/On")->png.empty());
    EXPECT_NEAR(m_.FindSound("pop")->length, 0.12, 1e-6);
}

TEST_F(ManifestTest, BadEntriesFailWithFileAndPlace) {
    struct Case {
        const char* sprites;
        const char* mentions;
    } cases[] = {
        {R"({"sprites": {"a": {"layers": [{"rect": true, "fill": "@nosuch"}]}}})", "'a'.layers[0].fill"},
        {R"({"sprites": {"a": {"layers": []}}})", "'a'.layers"},
        {R"({"sprites": {"a": {"layers": [{"rect": true, "circle": true, "fill": "#fff"}]}}})",
         "exactly one"},
        {R"({"sprites": {"a": {"size": -1, "layers": [{"rect": true, "fill": "#ffffff"}]}}})", "'a'.size"},
        {R"({"sprites": {"a": {"layers": [{"rect": true, "fill": "#ffffff", "colour": 1}]}}})", "colour"},
        {R"({"sprites": {"a": {"layers": [{"polygon": [[0, 0], [1, 1]], "fill": "#ffffff"}]}}})", "polygon"},
        {R"({"sprites": {"../../etc/x": {"layers": [{"rect": true, "fill": "#ffffff"}]}}})", "not a usable"},
        {R"({"sprites": {"f/{n}": {"n": [3, 1], "layers": [{"rect": true, "fill": "#ffffff"}]}}})",
         "'f/{n}'.n"},
        // A repeat's gap is taken from every cell across and down; one that eats a cell's share is a slip.
        {R"({"sprites": {"a": {"size": [3, 1], "layers": [{"circle": true, "box": [0, 0, 0.1, 1], "repeat": [3, 1],
            "gap": 0.1, "fill": "#ffffff"}]}}})",
         "'a'.layers[0].gap"},
        {R"({"sprites": {"a": {"size": [4, 0.5], "layers": [{"rect": true, "fill": "#ffffff"},
            {"rect": true, "repeat": [4, 1], "gap": 0.5, "fill": "#ffffff"}]}}})",
         "'a'.layers[1].gap"},
        {R"({"sprites": [1, 2]})", "sprites.json"},
        {R"({"sprites": {)", "not valid JSON"},
        // Pictures of the art set are named like its files; drawings drawn inside drawings must exist and
        // never contain themselves, however far round.
        {R"({"sprites": {"a": {"layers": [{"svg": "../x"}]}}})", "not a picture name"},
        {R"({"sprites": {"a": {"layers": [{"drawing": "nosuch"}]}}})", "'nosuch', which is not a drawing"},
        {R"({"sprites": {"a": {"layers": [{"drawing": "a"}]}}})", "go round"},
        {R"({"sprites": {"a": {"layers": [{"drawing": "b"}]}, "b": {"layers": [{"drawing": "a"}]}}})",
         "go round"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(Load(k.sprites, error)) << k.sprites;
        EXPECT_NE(error.find("sprites.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.mentions), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(
        Load(R"({"sprites": {"a": {"size": [4, 1], "layers": [{"rect": true, "repeat": [4, 1], "gap": 0.5,
        "fill": "#ffffff"}]}}})",
             error))
        << error;
    // An activity's own files join the main ones; a name drawn or heard twice is refused, naming the file.
    fs::create_directories(dir_ / "sprites.d");
    fs::create_directories(dir_ / "sounds.d");
    Write("sprites.d/kitchen.json",
          R"({"sprites": {"knife": {"layers": [{"rect": true, "fill": "#ffffff"}]}}})");
    Write("sounds.d/kitchen.json", R"({"sounds": {"chop": {"file": "sounds/pop.ogg", "length": 0.2}}})");
    ASSERT_TRUE(Load(R"({"sprites": {"a": {"layers": [{"drawing": "knife"}]}}})", error)) << error;
    EXPECT_NE(m_.FindSprite("knife"), nullptr);
    EXPECT_NE(m_.FindSound("chop"), nullptr);
    EXPECT_NE(m_.FindSound("pop"), nullptr);
    EXPECT_FALSE(Load(R"({"sprites": {"knife": {"layers": [{"rect": true, "fill": "#ffffff"}]}}})", error));
    EXPECT_NE(error.find("sprites.d/kitchen.json: 'knife' is already named"), std::string::npos) << error;
    Write("sounds.d/kitchen.json", R"({"sounds": {"pop": {"file": "sounds/pop.ogg", "length": 0.2}}})");
    EXPECT_FALSE(Load(R"({"sprites": {}})", error));
    EXPECT_NE(error.find("sounds.d/kitchen.json: 'pop'"), std::string::npos) << error;
    fs::remove_all(dir_ / "sprites.d");
    fs::remove_all(dir_ / "sounds.d");
    Write("sounds.json", R"({"sounds": {"pop": {"file": "sounds/missing.ogg", "length": 1}}})");
    EXPECT_FALSE(Load(R"({"sprites": {}})", error));
    EXPECT_NE(error.find("missing.ogg"), std::string::npos) << error;
    Write("sounds.json", R"({"sounds": {"pop": {"file": "../outside.ogg", "length": 1}}})");
    EXPECT_FALSE(Load(R"({"sprites": {}})", error));
    EXPECT_NE(error.find("inside the assets folder"), std::string::npos) << error;
}

// Families multiply what an entry says: the totals hold at their limits and refuse one past them.
std::string Families(int families, int members, const std::string& layer, int layers = 1) {
    std::string list;
    for (int l = 0; l < layers; ++l) list += (l ? ", " : "") + layer;
    std::string out = R"({"sprites": {)";
    for (int f = 0; f < families; ++f)
        out += (f ? ", " : "") + std::string("\"f") + std::to_string(f) + "/{n}\": {\"n\": [1, " +
               std::to_string(members) + "], \"layers\": [" + list + "]}";
    return out + "}}";
}

std::string OneLayer(const std::string& layer) {
    return R"({"sprites": {"a": {"layers": [)" + layer + "]}}}";
}

std::string PolygonLayer(int points) {
    std::string p;
    for (int i = 0; i < points; ++i) p += (i ? ", " : "") + std::string("[0, ") + std::to_string(i % 2) + "]";
    return R"({"polygon": [)" + p + R"(], "fill": "#ffffff"})";
}

TEST_F(ManifestTest, LimitsHoldAtTheLimitAndRefuseOnePastIt) {
    const std::string rect = R"({"rect": true, "fill": "#ffffff"})";
    struct Case {
        std::string sprites;
        const char* mentions;  // empty: loads
    } cases[] = {
        {Families(1, 500, rect), ""},
        {Families(1, 501, rect), "'f0/{n}'.n: expected [first, last] whole numbers, at most 500"},
        {R"({"sprites": {"f/{n}": {"n": [-2147483648, 2147483647], "layers": [{"rect": true, "fill": "#ffffff"}]}}})",
         "'f/{n}'.n"},
        {R"({"sprites": {"f/{n}": {"n": [1, 4294967297], "layers": [{"rect": true, "fill": "#ffffff"}]}}})",
         "'f/{n}'.n"},
        {R"({"sprites": {"../{n}": {"n": [1, 2], "layers": [{"rect": true, "fill": "#ffffff"}]}}})",
         "'../1' is not a usable"},
        {Families(20, 500, rect), ""},
        {Families(21, 500, rect), "more than 10000 drawings"},
        {Families(1, 500, rect, 100), ""},
        {Families(1, 500, rect, 101), "more than 50000 layers"},
        {Families(1, 500, PolygonLayer(400)), ""},
        {Families(1, 500, PolygonLayer(401)), "more than 200000 polygon points"},
        {OneLayer(R"({"rect": true, "fill": "#ffffff", "repeat": [4096, 1]})"), ""},
        {OneLayer(R"({"rect": true, "fill": "#ffffff", "repeat": [64, 65]})"), "'a'.layers[0].repeat"},
        {OneLayer(R"({"rect": true, "fill": "#ffffff", "repeat": [65536, 65536]})"), "'a'.layers[0].repeat"},
        {OneLayer(R"({"text": ")" + std::string(256, 'x') + R"("})"), ""},
        {OneLayer(R"({"text": ")" + std::string(257, 'x') + R"("})"), "1 to 256 bytes"},
        {OneLayer(R"({"rect": true, "fill": "#ffffff", "box": [0, 0, 1e39, 1]})"), "'a'.layers[0].box"},
        {R"({"sprites": {"a": {"size": [1e39, 1], "layers": [{"rect": true, "fill": "#ffffff"}]}}})",
         "'a'.size"},
        {R"({"sprites": {"a": {"size": 1e400, "layers": []}}})", "beyond the range of a double"},
        {std::string(100000, '[') + std::string(100000, ']'), "nest deeper than 256 levels"},
    };
    for (const Case& k : cases) {
        std::string error;
        bool ok = Load(k.sprites, error);
        std::string head = k.sprites.substr(0, 80);
        if (!*k.mentions) {
            EXPECT_TRUE(ok) << head << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << head;
        EXPECT_NE(error.find("sprites.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.mentions), std::string::npos) << head << ": " << error;
    }
}

TEST_F(ManifestTest, AFailedLoadKeepsTheManifestsInForce) {
    std::string error;
    ASSERT_TRUE(LoadAssets(std::string(CC_SOURCE_DIR) + "/assets", error)) << error;
    EXPECT_TRUE(ResourceKnown("sprite", "crib/On"));
    Write("sprites.json", "{ broken");
    EXPECT_FALSE(LoadAssets(dir_.string(), error));
    EXPECT_TRUE(ResourceKnown("sprite", "crib/On"));
    EXPECT_EQ(AssetsDir(), std::string(CC_SOURCE_DIR) + "/assets");
}

TEST(SafeResourceName, RefusesNamesThatLeaveTheAssetsFolder) {
    for (const char* ok : {"crib/On", "bird/3", "a b/c", "bag/00LC"})
        EXPECT_TRUE(art::SafeResourceName(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../b", "a//b", "a/./b", "a\\b", "a\nb", "a/"})
        EXPECT_FALSE(art::SafeResourceName(bad)) << bad;
}

TEST(GameAssets, EveryClipAndEffectTheGameShipsResolves) {
    std::string error;
    ASSERT_TRUE(LoadAssets(std::string(CC_SOURCE_DIR) + "/assets", error)) << error;
    for (const char* sprite :
         {"bg/bathroom", "bg/kitchen",  "bg/hospital", "bg/bedroom",  "bg/shop",          "bg/laundry",
          "bg/park",     "ui/home",     "ui/next",     "ui/share",    "crib/On",          "crib/Off",
          "ui/coins",    "ui/starcoin", "ui/lock",     "ui/button",   "ui/progress_back", "ui/progress_fill",
          "ui/panel",    "ui/arrow",    "shape/box",   "shape/circle"})
        EXPECT_TRUE(ResourceKnown("sprite", sprite)) << sprite;
    for (const char* fx : {"sparkles", "stars", "drops", "bubbles", "confetti"})
        EXPECT_TRUE(ResourceKnown("particles", fx)) << fx;
    std::uintmax_t bytes = 0;
    for (const auto& [name, seconds] : SoundClipLengths()) {
        EXPECT_GT(seconds, 0.02) << name;
        const art::Sound* s = art::Current().FindSound(name);
        ASSERT_NE(s, nullptr);
        bytes += fs::file_size(fs::path(CC_SOURCE_DIR) / "assets" / s->file);
    }
    EXPECT_TRUE(ResourceKnown("sound", "praise_well_done"));
    EXPECT_LT(bytes, 2u * 1024 * 1024);  // the committed sounds stay small
}

TEST(Raster, ShapesAreSmoothAndShadowsGetRoom) {
    art::Drawing d;
    d.size = {1, 1};
    art::Layer l;
    l.kind = art::Layer::Kind::Ellipse;
    l.fill = art::Paint{art::Paint::Kind::Linear, {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}, 90};
    d.layers.push_back(l);
    art::RgbaImage img = art::Rasterise(d, {});
    ASSERT_EQ(img.width, 100);
    EXPECT_EQ(img.At(2, 2)[3], 0);  // a circle leaves the corners empty
    EXPECT_EQ(img.At(50, 50)[3], 255);
    EXPECT_GT(img.At(50, 3)[0], 200);  // red at the top, blue at the bottom
    EXPECT_GT(img.At(50, 96)[2], 200);
    int partial = 0;  // anti-aliased edge pixels
    for (int x = 0; x < 100; ++x) partial += img.At(x, 50)[3] > 0 && img.At(x, 50)[3] < 255;
    EXPECT_GE(partial, 2);

    d.layers[0].shadow.on = true;
    art::RgbaImage shadowed = art::Rasterise(d, {});
    EXPECT_GT(shadowed.pad, 0);
    EXPECT_EQ(shadowed.width, 100 + 2 * shadowed.pad);
    // A full-screen drawing is made at the reference screen's resolution; bigger ones at a lower one
    // instead of huge textures.
    d.size = {19.2f, 10.8f};
    EXPECT_EQ(static_cast<int>(d.size.x * art::RasterScale(d)), 1920);
    d.size = {40, 10};
    EXPECT_LE(static_cast<int>(d.size.x * art::RasterScale(d)), 2048);
}

}  // namespace
}  // namespace cc
