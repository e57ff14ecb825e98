// The composed characters: their definition's errors, pose and mood switching, blinking on the game clock
// and the tap reaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kit/character.h"
#include "platform/input/input.h"
#include "platform/media/media.h"
#include "platform/runtime.h"

namespace {

namespace fs = std::filesystem;

cc::Value Parse(const std::string& text) {
    cc::Value v;
    std::string error;
    EXPECT_TRUE(cc::Value::FromJson(text, v, error)) << error << "\n" << text;
    return v;
}

/// A small character: legs, a body, a head with eyes and a mouth, a hat slot; two poses and three moods.
constexpr const char* kDoll = R"({"characters": {"doll": {
  "parts": [
    {"name": "Leg", "size": [20, 60], "at": [0, -40], "sprite": "doll/leg"},
    {"name": "Body", "size": [80, 80], "at": [0, 0], "sprite": "doll/body"},
    {"name": "Head", "size": [60, 60], "at": [0, 70], "sprite": "doll/head"},
    {"name": "Eyes", "parent": "Head", "size": [40, 10], "at": [0, 80], "sprite": "doll/eyes"},
    {"name": "Mouth", "parent": "Head", "size": [20, 10], "at": [0, 60], "sprite": "doll/smile"},
    {"name": "Hat", "parent": "Head", "slot": true, "size": [60, 30], "at": [0, 110]}],
  "poses": {
    "stand": {"touch": [-40, -70, 40, 100]},
    "sit": {"touch": [-60, -40, 60, 100],
            "parts": {"Leg": {"at": [30, -30], "rotate": 90, "layer": 3}, "Head": {"at": [0, 60]}}}},
  "moods": {
    "calm": {"Eyes": "doll/eyes", "Mouth": "doll/smile"},
    "laughing": {"Eyes": "doll/squint", "Mouth": "doll/laugh", "blink": false},
    "crying": {"Mouth": "doll/frown"}},
  "blink": {"part": "Eyes", "sprite": "doll/shut", "every": [1, 2], "for": 0.1},
  "tap": {"mood": "laughing", "for": 0.5, "squash": [1.2, 0.8], "sound": "giggle"}}}})";

/// The doll at a hundredth of a unit per pixel, as scenes place characters, started.
game::Character& PlaceDoll(cc::Runtime& rt, const std::string& pose, const std::string& mood) {
    cc::Object& o = rt.world().Create("Doll");
    o.SetLocalScale({0.01f, 0.01f, 1});
    auto c = std::make_unique<game::Character>();
    c->character = "doll";
    c->pose = pose;
    c->mood = mood;
    c->order = 10;
    auto& placed = static_cast<game::Character&>(o.AddComponent(std::move(c)));
    rt.Step();
    return placed;
}

class GameRoot {
  public:
    explicit GameRoot(const std::string& characters) {
        dir_ = fs::temp_directory_path() / ("character_root_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "assets");
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "assets" / "characters.json") << characters;
    }
    ~GameRoot() { fs::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

  private:
    fs::path dir_;
};

// The definition's errors ---------------------------------------------------------------------------

TEST(CharacterBookTest, ABadDefinitionIsRefusedWithTheEntryNamed) {
    // Each case replaces one piece of the doll; the message must name the place.
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {R"("poses": {)", R"("poses": {"fly": {"touch": [0, 0, 1, 1]}, )",
         "pose 'fly': is not a pose of the game"},
        {R"("crying": {)", R"("grumpy": {}, "crying": {)", "mood 'grumpy': is not a mood of the game"},
        {R"("parent": "Head", "size": [40, 10])", R"("parent": "Tail", "size": [40, 10])",
         "part 'Eyes': 'parent': no part named 'Tail'"},
        {R"({"name": "Leg", "size": [20, 60], )", R"({"name": "Leg", )", "part 'Leg': needs a 'size'"},
        {R"("size": [80, 80])", R"("size": [80, 1e30])", "part 'Body': 'size' is 1e+30, outside"},
        {R"("at": [0, 70])", R"("at": [0, "up"])", "part 'Head': 'at' must be a number"},
        {R"("name": "Mouth")", R"("name": "Eyes")", "part 'Eyes': is named twice"},
        {R"("name": "Hat")", R"("name": "a/b")", "part 5: needs a 'name'"},
        {R"("Leg": {"at")", R"("Arm": {"at")", "pose 'sit': part 'Arm': is not a part of the character"},
        {R"("touch": [-40, -70, 40, 100])", R"("touch": [40, -70, -40, 100])",
         "pose 'stand': 'touch' must have left < right"},
        {R"("stand": {"touch": [-40, -70, 40, 100]})", R"("stand": {})", "pose 'stand': needs 'touch'"},
        {R"("Mouth": "doll/frown")", R"("Nose": "doll/frown")", "mood 'crying': part 'Nose': is not a part"},
        {R"("every": [1, 2])", R"("every": [2, 1])", "blink: 'every' must be [shortest, longest]"},
        {R"("for": 0.1)", R"("for": 0)", "blink: 'for' is 0, outside"},
        {R"("mood": "laughing")", R"("mood": "sleepy")", "tap: 'mood' must be one of the character's moods"},
        {R"("rotate": 90)", R"("rotate": 90, "spin": 1)", "pose 'sit': part 'Leg': unknown key 'spin'"},
        {R"("layer": 3)", R"("layer": 2.5)", "'layer' must be a whole number"},
        // `while` looks back: the part it follows is decided first in every pass.
        {R"("parent": "Head", "size": [40, 10])",
         R"("parent": "Head", "while": {"part": "Mouth", "sprite": "doll/smile"}, "size": [40, 10])",
         "part 'Eyes': 'while': no part named 'Mouth'"},
        {R"("parent": "Head", "size": [40, 10])",
         R"("parent": "Head", "while": {"part": "Head"}, "size": [40, 10])", "part 'Eyes': 'while' must be"},
    };
    for (const auto& c : cases) {
        std::string text = kDoll;
        auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        game::CharacterBook book;
        std::string error;
        EXPECT_FALSE(game::ReadCharacterBook(Parse(text), "assets/characters.json", book, error)) << c.to;
        EXPECT_NE(error.find("assets/characters.json: character 'doll'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngot: " << error;
    }
}

TEST(CharacterBookTest, SizesAreBoundedAndNamesAreChecked) {
    std::string many = R"({"characters": {)";
    for (std::size_t i = 0; i <= game::kMaxCharacters; ++i)
        many += (i ? ", " : "") + std::string("\"c") + std::to_string(i) + "\": {}";
    many += "}}";
    game::CharacterBook book;
    std::string error;
    EXPECT_FALSE(game::ReadCharacterBook(Parse(many), "f.json", book, error));
    EXPECT_NE(error.find("at most 16"), std::string::npos) << error;

    std::string parts = R"({"characters": {"big": {"parts": [)";
    for (std::size_t i = 0; i <= game::kMaxCharacterParts; ++i)
        parts +=
            (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) + R"(", "size": [1, 1]})";
    parts += R"(], "poses": {"stand": {"touch": [0, 0, 1, 1]}}, "moods": {"calm": {}}}}})";
    EXPECT_FALSE(game::ReadCharacterBook(Parse(parts), "f.json", book, error));
    EXPECT_NE(error.find("at most 64"), std::string::npos) << error;

    // Resource names go through the game's check: a drawing or sound nobody has is an error.
    auto known = [](std::string_view kind, std::string_view name) {
        return !(kind == "sprite" && name == "doll/squint") && !(kind == "sound" && name == "giggle");
    };
    EXPECT_FALSE(game::ReadCharacterBook(Parse(kDoll), "f.json", book, error, known));
    EXPECT_NE(error.find("mood 'laughing': part 'Eyes': 'sprite': no sprite named 'doll/squint'"),
              std::string::npos)
        << error;
    EXPECT_TRUE(game::ReadCharacterBook(Parse(kDoll), "f.json", book, error));
    ASSERT_NE(book.Find("doll"), nullptr);
    EXPECT_EQ(book.Find("doll")->defaultPose, "stand");
    EXPECT_EQ(book.Find("doll")->defaultMood, "calm");
}

TEST(CharacterBookTest, AMissingOrBrokenFileIsAnErrorNotACrash) {
    game::CharacterBook book;
    std::string error;
    EXPECT_FALSE(game::LoadCharacterBook("/nonexistent-root", book, error));
    EXPECT_NE(error.find("characters.json"), std::string::npos) << error;
    GameRoot root("{\"characters\": [1, 2");
    EXPECT_FALSE(game::LoadCharacterBook(root.path(), book, error));
    EXPECT_FALSE(error.empty());
}

// The component ------------------------------------------------------------------------------------

class CharacterTest : public ::testing::Test {
  protected:
    GameRoot root{kDoll};
    cc::Runtime rt{cc::RuntimeConfig{.root = root.path()}};
    void SetUp() override { game::ForgetCharacters(); }
    void TearDown() override { game::ForgetCharacters(); }

    game::Character& Place(const std::string& pose = "stand", const std::string& mood = "calm") {
        return PlaceDoll(rt, pose, mood);
    }
    static std::string SpriteOf(const game::Character& c, const char* part) {
        cc::Object* o = c.Part(part);
        return o && o->activeInHierarchy() ? o->sprite->resource : "(hidden)";
    }
    void RunSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) rt.Step();
    }
    /// A finger down and up at a point in world units.
    void TapAt(cc::Vec3 world) {
        rt.input().QueueDown(cc::WorldToScreen(world));
        rt.input().QueueUp();
        rt.Step();
    }
};

TEST_F(CharacterTest, BuildsThePartsUnderAFigureWithTheirOrders) {
    game::Character& c = Place();
    cc::Object* head = c.Part("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Path(), "Doll/Figure/Head");
    EXPECT_EQ(c.Part("Eyes")->Path(), "Doll/Figure/Head/Eyes");
    // A part under another is placed relative to where its parent rests.
    EXPECT_EQ(c.Part("Eyes")->localPosition(), (cc::Vec3{0, 10, 0}));
    EXPECT_EQ(head->sprite->sortingOrder, 10);
    EXPECT_EQ(head->sprite->size, (cc::Vec2{60, 60}));
    // An empty clothes slot shows nothing until something is put in it.
    EXPECT_EQ(SpriteOf(c, "Hat"), "(hidden)");
    EXPECT_TRUE(c.Dress("Hat", "doll/cap"));
    EXPECT_EQ(SpriteOf(c, "Hat"), "doll/cap");
    EXPECT_FALSE(c.Dress("Head", "doll/cap"));  // not a slot
    EXPECT_EQ(c.Problems(), std::vector<std::string>{});
}

TEST_F(CharacterTest, PosesAndMoodsSwitchThePartsAndComeBackExactly) {
    game::Character& c = Place();
    cc::Object* leg = c.Part("Leg");
    const cc::Vec3 standing = leg->localPosition();

    EXPECT_TRUE(c.SetPose("sit"));
    EXPECT_EQ(leg->localPosition(), (cc::Vec3{30, -30, 0}));
    EXPECT_EQ(leg->localRotation().z, 90);
    EXPECT_EQ(leg->sprite->sortingOrder, 13);
    // The head moved, and its face with it: the eyes keep their place on the head.
    EXPECT_EQ(c.Part("Head")->localPosition(), (cc::Vec3{0, 60, 0}));
    EXPECT_EQ(c.Part("Eyes")->localPosition(), (cc::Vec3{0, 10, 0}));

    EXPECT_TRUE(c.SetMood("crying"));
    EXPECT_EQ(SpriteOf(c, "Mouth"), "doll/frown");
    EXPECT_EQ(SpriteOf(c, "Eyes"), "doll/eyes");  // not named by the mood: the part's own

    // Back to the first pose: everything the other pose changed returns to rest.
    EXPECT_TRUE(c.SetPose("stand"));
    EXPECT_EQ(leg->localPosition(), standing);
    EXPECT_EQ(leg->localRotation().z, 0);
    EXPECT_EQ(leg->sprite->sortingOrder, 10);

    // Unknown names are refused and change nothing; the registered operations reach the same switch.
    EXPECT_FALSE(c.SetPose("bed"));
    EXPECT_FALSE(c.SetMood("nope"));
    EXPECT_EQ(c.pose, "stand");
    EXPECT_EQ(c.mood, "crying");
    c.MoodLaughing();
    EXPECT_EQ(SpriteOf(c, "Mouth"), "doll/laugh");
    c.PoseSit();
    EXPECT_EQ(c.pose, "sit");
}

TEST_F(CharacterTest, AScenePoseOrMoodTheCharacterLacksIsAProblemForTheValidator) {
    game::Character& c = Place("fly", "grumpy");
    // At run time it falls back on the defaults rather than showing nothing.
    EXPECT_EQ(c.pose, "stand");
    game::Character bad;
    bad.character = "doll";
    bad.pose = "fly";
    bad.mood = "grumpy";
    EXPECT_EQ(bad.Problems().size(), 2u);
    bad.character = "dragon";
    ASSERT_EQ(bad.Problems().size(), 1u);
    EXPECT_NE(bad.Problems()[0].find("no character 'dragon'"), std::string::npos);
}

TEST_F(CharacterTest, BlinksOnTheGameClockAndNotWhenTheMoodShutsTheEyes) {
    game::Character& c = Place();
    // Blinks every 1 to 2 s for 0.1 s: in 10 s, between 5 and 10 of them.
    int closedFrames = 0;
    for (int i = 0; i < 600; ++i) {
        rt.Step();
        if (c.eyesClosed) {
            ++closedFrames;
            EXPECT_EQ(SpriteOf(c, "Eyes"), "doll/shut");
        }
    }
    EXPECT_GE(c.blinkCount, 5);
    EXPECT_LE(c.blinkCount, 10);
    EXPECT_EQ(closedFrames, c.blinkCount * 6);  // 0.1 s each, whole frames

    // Paused game time: no blinks.
    const int before = c.blinkCount;
    rt.clock().SetTimeScale(0);
    RunSeconds(5);
    EXPECT_EQ(c.blinkCount, before);
    rt.clock().SetTimeScale(1);

    // A mood whose eyes are shut anyway does not blink.
    c.SetMood("laughing");
    const int laughing = c.blinkCount;
    RunSeconds(5);
    EXPECT_EQ(c.blinkCount, laughing);
    EXPECT_EQ(SpriteOf(c, "Eyes"), "doll/squint");
}

TEST_F(CharacterTest, BlinkingIsTheSameEveryRunAndLeavesTheGameRandomAlone) {
    auto blinkTimes = [](cc::Runtime& r, game::Character& c) {
        std::vector<std::uint64_t> frames;
        int seen = c.blinkCount;
        for (int i = 0; i < 600; ++i) {
            r.Step();
            if (c.blinkCount != seen) frames.push_back(r.clock().frameCount());
            seen = c.blinkCount;
        }
        return frames;
    };
    auto first = blinkTimes(rt, Place());
    const int draw = rt.random().Range(0, 1000000);
    cc::Runtime again{cc::RuntimeConfig{.root = root.path()}};
    EXPECT_EQ(blinkTimes(again, PlaceDoll(again, "stand", "calm")), first);
    EXPECT_EQ(again.random().Range(0, 1000000), draw);
}

TEST_F(CharacterTest, ATapLaughsSquashesGigglesAndSettlesBack) {
    game::Character& c = Place();
    cc::Object* figure = c.Part("Head");
    ASSERT_NE(figure, nullptr);
    cc::Object* fig = rt.world().Get(figure->parent());
    rt.audio().TakeStarted();

    TapAt({0, 0, 0});  // the body
    EXPECT_EQ(c.reactions, 1);
    EXPECT_EQ(c.face, "laughing");
    EXPECT_EQ(c.mood, "calm");
    auto started = rt.audio().TakeStarted();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "giggle");
    rt.Step();
    EXPECT_GT(fig->localScale().x, 1.0f);
    EXPECT_LT(fig->localScale().y, 1.0f);

    // A mood set during the laugh shows once the laugh is over.
    c.SetMood("crying");
    EXPECT_EQ(SpriteOf(c, "Mouth"), "doll/laugh");
    RunSeconds(0.6);
    EXPECT_EQ(c.face, "crying");
    EXPECT_EQ(SpriteOf(c, "Mouth"), "doll/frown");
    EXPECT_EQ(fig->localScale(), (cc::Vec3{1, 1, 1}));

    // Tapped again in the middle of a bounce, it still comes to rest exactly.
    TapAt({0, 0, 0});
    rt.Step();
    rt.Step();
    TapAt({0, 0, 0});
    EXPECT_EQ(c.reactions, 3);
    RunSeconds(1);
    EXPECT_EQ(fig->localScale(), (cc::Vec3{1, 1, 1}));
}

TEST_F(CharacterTest, OnlyATapOnTheCharacterOrOnItsOwnObjectsCounts) {
    game::Character& c = Place();
    // Outside the pose's touch area: nothing.
    TapAt({2, 0, 0});
    EXPECT_EQ(c.reactions, 0);
    // Something of the character's own (drops on the baby) takes the press: still the character's tap.
    cc::Object& drops = rt.world().Create("Drops", c.object().id());
    drops.AddShape(cc::Shape{.kind = cc::ShapeKind::Box, .trigger = true, .size = {100, 100, 1}});
    rt.Step();
    TapAt({0, 0, 0});
    EXPECT_EQ(c.reactions, 1);
    // Something else over it (a tool, a pop-up) keeps the press.
    cc::Object& tool = rt.world().Create("Tool");
    tool.AddShape(cc::Shape{.kind = cc::ShapeKind::Box, .size = {1, 1, 1}});
    tool.sprite.emplace();
    tool.sprite->sortingOrder = 50;
    rt.Step();
    RunSeconds(1);
    TapAt({0, 0, 0});
    EXPECT_EQ(c.reactions, 1);
    // Reactions can be switched off.
    tool.SetActive(false);
    c.reacts = false;
    TapAt({0, 0, 0});
    EXPECT_EQ(c.reactions, 1);
}

TEST_F(CharacterTest, ACopyTakesOverItsOwnParts) {
    game::Character& c = Place("sit", "crying");
    cc::Object& copy = rt.world().Instantiate(c.object(), cc::Vec3{5, 0, 0});
    rt.Step();
    auto* cc2 = copy.Get<game::Character>();
    ASSERT_NE(cc2, nullptr);
    ASSERT_NE(cc2->Part("Mouth"), nullptr);
    EXPECT_NE(cc2->Part("Mouth"), c.Part("Mouth"));
    EXPECT_EQ(copy.children().size(), 1u);  // no second figure
    cc2->SetMood("calm");
    EXPECT_EQ(SpriteOf(*cc2, "Mouth"), "doll/smile");
    EXPECT_EQ(SpriteOf(c, "Mouth"), "doll/frown");
}

}  // namespace
