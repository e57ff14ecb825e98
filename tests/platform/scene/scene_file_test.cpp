// Scene files: what they build, and that every mistake is refused with file, object path and field named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/test_components.h"
#include "platform/runtime.h"
#include "platform/scene/scene_file.h"

using cctest::Recorder;

namespace {
// Loads scene descriptions written as JSON text into a fresh world and checks either the objects
// that result or the error that comes back. Text goes through Parse and then LoadScene; the parser
// and the file reader are also tested alone. Tables of cases pair an input with a fragment of the
// expected message, and small generators build inputs that sit exactly at a limit or one past it.
// A refused scene must leave the world with no objects. Recorder is registered here with the
// fields and operations that the scenes name.
CC_REGISTER_COMPONENT(Recorder) {
    r.Field("label", &Recorder::label)
        .Field("other", &Recorder::other)
        .Field("updates", &Recorder::updates)
        .Op("Click", &Recorder::Click)
        .Op("ClickWith", &Recorder::ClickWith);
}

// A parse failure marks the test as failed but does not stop it, so the scenes given to Load must
// be valid JSON even when they are wrong as scenes.
cc::Value Parse(const std::string& text) {
    cc::Value v;
    std::string error;
    EXPECT_TRUE(cc::Value::FromJson(text, v, error)) << error;
    return v;
}

class SceneFileTest : public ::testing::Test {
  protected:
    cc::Runtime rt{cc::RuntimeConfig{}};
    // No file is opened: "t.json" is just the name that the loader puts into its messages, and the
    // error tests search for it.
    cc::SceneLoadResult Load(const std::string& text) {
        return cc::LoadScene(rt.world(), Parse(text), "t.json");
    }
};

TEST_F(SceneFileTest, BuildsObjectsPartsComponentsAndResolvesReferences) {
    // Baby comes first in the text yet refers to Canvas/Soap, while Soap's button refers back to
    // Baby. References can therefore be resolved only once the objects they name exist.
    auto r = Load(R"({"objects": [
        {"name": "Baby", "tag": "Baby", "position": [1, 2], "sprite": {"resource": "baby/idle", "order": 3},
         "shape": {"type": "box", "size": [2, 3], "trigger": true},
         "components": [{"type": "Recorder", "label": "b", "other": "Canvas/Soap"}]},
        {"name": "Canvas", "canvas": {"order": 2}, "children": [
            {"name": "Soap", "size": [120, 120], "image": {"color": "#ff8000"},
             "button": {"onClick": [{"target": "Baby", "call": "Recorder.ClickWith", "arg": 4}]}}]}]})");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    cc::Object* baby = rt.world().Find("Baby");
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(baby->tag, "Baby");
    EXPECT_FLOAT_EQ(baby->localPosition().y, 2);
    EXPECT_EQ(baby->sprite->sortingOrder, 3);
    EXPECT_TRUE(baby->shape->trigger);
    Recorder* rec = baby->Get<Recorder>();
    EXPECT_EQ(rec->label, "b");
    EXPECT_EQ(rec->other.get(), rt.world().FindPath("Canvas/Soap"));
    // The green part of #ff8000 is hex 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(rt.world().FindPath("Canvas/Soap")->image->color.g, 128 / 255.0f);
}

TEST_F(SceneFileTest, RepetitionNamesCopiesWithACounterAndPlacesThemAlongARow) {
    auto r = Load(R"({"objects": [{"name": "Spots", "children": [
        {"name": "Spot{i}", "position": [0, 1], "repeat": {"count": 38, "step": [0.5, 0]}}]}]})");
    ASSERT_TRUE(r.ok);
    cc::Object* spots = rt.world().Find("Spots");
    EXPECT_EQ(spots->children().size(), 38u);
    cc::Object* last = rt.world().Find("Spot38");
    ASSERT_NE(last, nullptr);
    // The counter starts at 1 and the first copy stays at the given position, so copy 38 has moved
    // 37 steps: 37 x 0.5 = 18.5. The step's y is 0, which leaves y at 1.
    EXPECT_FLOAT_EQ(last->localPosition().x, 37 * 0.5f);
    EXPECT_FLOAT_EQ(last->localPosition().y, 1);
}

TEST_F(SceneFileTest, TemplatesServeObjectsAndRunTimeCopies) {
    auto r = Load(
        R"({"templates": {"Germ": {"sprite": {"resource": "germ"}, "components": [{"type": "Recorder", "label": "g"}]}},
        "objects": [{"name": "G1", "template": "Germ", "components": [{"type": "Recorder", "other": "@Germ"}]}]})");
    // The streamed text is evaluated only when the assertion fails, so errors[0] is not touched
    // after a good load.
    ASSERT_TRUE(r.ok) << r.errors[0];
    cc::Object* g1 = rt.world().Find("G1");
    EXPECT_EQ(g1->sprite->resource, "germ");
    // Both the template and the object list a Recorder. They merge into one component that takes
    // its label from the template and its reference from the object.
    Recorder* rec = g1->Get<Recorder>();
    EXPECT_EQ(rec->label, "g");  // fields merged with the template's
    // "@Germ" refers to the template itself, which a component can hold and copy from although a
    // search by name does not find it.
    ASSERT_TRUE(rec->other);
    EXPECT_EQ(rt.world().Find("Germ"), nullptr);  // templates are not in play
    cc::Object& copy = rt.world().Instantiate(*rec->other.get(), {1, 1, 0});
    EXPECT_TRUE(copy.activeInHierarchy());
}

// The message is a fragment to search for, so a case fixes the part that matters and leaves the
// rest of the wording free.
struct BadCase {
    const char* what;
    const char* json;
    const char* message;  // what the error must say
};

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, AreRefusedWithFileObjectAndFieldNamedAndLeaveNothingBehind) {
    const BadCase& c = GetParam();
    auto r = Load(c.json);
    ASSERT_FALSE(r.ok) << c.what;
    // Stops the test here, since the lines below read errors[0].
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("t.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
    // Loading is all or nothing: objects that were fine before the mistake must not stay in the
    // world.
    EXPECT_EQ(rt.world().ObjectCount(), 0u) << c.what;
}

// Misspelt keys such as "lable" and "postion" are deliberate; correcting them would turn the case
// into a scene that loads. Nested cases expect the full path, as in 'A/B', so that a mistake can
// be found among objects of the same name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{"no objects", R"({"name": "x"})", "field 'objects'"},
        BadCase{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "object 'A': field 'components': unknown component type 'Nope'"},
        BadCase{"unknown field",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
                "object 'A': field 'Recorder.lable'"},
        BadCase{"wrong field type",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "updates": "many"}]}]})",
                "field 'Recorder.updates': expected an integer"},
        BadCase{
            "dangling reference",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "other": "Nowhere/X"}]}]}]})",
            "object 'A/B': field 'Recorder.other': no object at path 'Nowhere/X'"},
        BadCase{
            "binding to a missing operation",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}], "button": {"onClick": [{"call": "Recorder.Jump"}]}}]})",
            "Recorder has no operation 'Jump'"},
        BadCase{
            "binding without its integer",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}], "button": {"onClick": [{"call": "Recorder.ClickWith"}]}}]})",
            "takes an integer"},
        BadCase{"binding to an object without the component",
                R"({"objects": [{"name": "A", "button": {"onClick": [{"call": "Recorder.Click"}]}}]})",
                "'A' has no component Recorder"},
        BadCase{"unknown key on an object", R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
                "field 'postion': unknown key"},
        BadCase{"bad colour", R"({"objects": [{"name": "A", "sprite": {"color": [1, "red", 0]}}]})",
                "field 'sprite.color'"},
        BadCase{"nameless object", R"({"objects": [{"position": [0, 0]}]})", "non-empty name"},
        BadCase{"missing template", R"({"objects": [{"name": "A", "template": "Ghost"}]})",
                "no template named 'Ghost'"},
        BadCase{"self-using template",
                R"({"templates": {"T": {"template": "T"}}, "objects": [{"name": "A", "template": "T"}]})",
                "template 'T' contains itself"},
        BadCase{"repeat without count", R"({"objects": [{"name": "S{i}", "repeat": {"step": [1, 0]}}]})",
                "field 'repeat'"}));

TEST(SceneJson, BadJsonNamesLineAndColumn) {
    cc::Value v;
    std::string error;
    EXPECT_FALSE(cc::Value::FromJson("{\n  \"objects\": [,]\n}", v, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(SceneJson, FloatsPrintAsTheShortestTextThatReadsBackTheSameFloat) {
    // Widened to a double, 0.1f is 0.10000000149011612; the text must be the short form that gives
    // the same float again.
    EXPECT_EQ(cc::Value(0.1f).ToJson(), "0.1");
    EXPECT_EQ(cc::Value(5).ToJson(), "5");
    float below = 1.0f;
    for (int i = 0; i < 10; ++i) below -= 0.1f;  // the game's graded steps end just below 0
    EXPECT_LT(below, 0.0f);
    cc::Value back;
    std::string error;
    ASSERT_TRUE(cc::Value::FromJson(cc::Value(below).ToJson(), back, error));
    // Compared exactly and not within a tolerance, because the round trip must give back the very
    // same float.
    EXPECT_EQ(static_cast<float>(back.AsNumber()), below);
}

// Limits: a file anyone can edit must not reach a crash, a stack overflow or gigabytes of memory.

std::string Repeat(const std::string& piece, int n) {
    // A count of 0 gives an empty string, which NestedObjects relies on for a single level.
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// Objects nested `levels` deep, one per level.
std::string NestedObjects(int levels) {
    // The innermost object has no children, so it is written apart from the repeated pieces. For 3
    // levels that is two openings, the inner object and two closings; levels must be at least 1.
    return R"({"objects": [)" + Repeat(R"({"name": "L", "children": [)", levels - 1) + R"({"name": "L"})" +
           Repeat("]}", levels - 1) + "]}";
}

std::string Copies(int count, const std::string& extra = "") {
    // The extra text lands inside the repeat object, right after the count. Text that starts with
    // a comma adds keys to repeat. Text that starts with a closing brace ends repeat and adds a
    // key to the object; it must leave one brace open, because the fixed ending closes two. So },
    // "postion": {"x": 0 becomes a complete second key.
    return R"({"objects": [{"name": "S{i}", "repeat": {"count": )" + std::to_string(count) + extra + "}}]}";
}

// `roots` root objects of `copies` copies each, and `more` single objects.
std::string Grid(int roots, int copies, int more = 0) {
    std::string objects;
    for (int r = 0; r < roots; ++r)
        objects += R"({"name": "R)" + std::to_string(r) + R"(_{i}", "repeat": {"count": )" +
                   std::to_string(copies) + "}}, ";
    // Written even when more is 0: a count of 0 is allowed and makes no object, and the entry
    // gives the comma after the last root something to precede.
    objects += R"({"name": "M{i}", "repeat": {"count": )" + std::to_string(more) + "}}";
    return R"({"objects": [)" + objects + "]}";
}

// Templates T1 .. Tn where each starts from the next (a chain of `template` keys).
std::string TemplateChain(int n) {
    std::string t;
    // For n = 2 this gives T1 starting from T2, and T2 holding just a tag. The last one has no
    // template key, so the chain ends.
    for (int i = 1; i <= n; ++i)
        t += (i > 1 ? ", " : "") + std::string("\"T") + std::to_string(i) + "\": {" +
             (i < n ? "\"template\": \"T" + std::to_string(i + 1) + "\"" : "\"tag\": \"end\"") + "}";
    return R"({"templates": {)" + t + R"(}, "objects": [{"name": "A", "template": "T1"}]})";
}

// Templates T1 .. Tn where each holds two objects of the next: 2^n objects, no template using itself.
std::string DoublingTemplates(int n) {
    std::string t;
    // For n = 3, object A has two children and each of those has two more, 7 objects in all. The
    // last template is empty and is added after the loop, which ends the doubling.
    for (int i = 1; i < n; ++i) {
        std::string next = "\"T" + std::to_string(i + 1) + "\"";
        t += "\"T" + std::to_string(i) + "\": {\"children\": [{\"name\": \"a\", \"template\": " + next +
             "}, {\"name\": \"b\", \"template\": " + next + "}]}, ";
    }
    t += "\"T" + std::to_string(n) + "\": {}";
    return R"({"templates": {)" + t + R"(}, "objects": [{"name": "A", "template": "T1"}]})";
}

// The text is a std::string here because most of these inputs are put together by the generators
// above.
struct LimitCase {
    const char* what;
    std::string json;
    const char* message;  // empty: loads
};

class SceneLimits : public SceneFileTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SceneLimits, HoldAtTheLimitAndRefuseOnePastIt) {
    const LimitCase& c = GetParam();
    auto r = Load(c.json);
    // Taken with a check for an empty list, since a case that loads has no error to read.
    std::string first = r.errors.empty() ? "" : r.errors[0];
    // An empty message marks a case that must load, so the checks for a refusal below are skipped.
    if (!*c.message) {
        EXPECT_TRUE(r.ok) << c.what << ": " << first;
        return;
    }
    ASSERT_FALSE(r.ok) << c.what;
    EXPECT_NE(first.find("t.json"), std::string::npos) << first;
    EXPECT_NE(first.find(c.message), std::string::npos) << c.what << ": " << first;
    EXPECT_EQ(rt.world().ObjectCount(), 0u) << c.what;
}

// Limits come in pairs where possible. Grid(9, 1000, 1000) makes 9000 + 1000 = 10000 objects and
// Grid(10, 1000, 1) makes 10001. Two copies starting at 2147483646 end on 2147483647, the largest
// 32-bit integer; one higher would overflow. 4294967299 is 2^32 + 3, which would pass as 3 if it
// were cut to 32 bits. Forty doubling templates would make about 10^12 objects at a depth below
// 64, so the count has to stop the load early. The A and B templates are refused though no object
// uses them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLimits,
    ::testing::Values(
        LimitCase{"64 levels", NestedObjects(64), ""},
        LimitCase{"65 levels", NestedObjects(65), "objects nest deeper than 64 levels"},
        LimitCase{"1000 copies", Copies(1000), ""},
        LimitCase{"1001 copies", Copies(1001), "field 'repeat': expected {\"count\": n (0..1000)"},
        LimitCase{"10000 objects", Grid(9, 1000, 1000), ""},
        LimitCase{"10001 objects", Grid(10, 1000, 1), "more than 10000 objects"},
        LimitCase{"copies inside copies",
                  R"({"objects": [{"name": "O{i}", "repeat": {"count": 1000}, "children": [
                      {"name": "I{i}", "repeat": {"count": 1000}}]}]})",
                  "more than 10000 objects"},
        LimitCase{"templates doubling at each level", DoublingTemplates(40), "more than 10000 objects"},
        LimitCase{
            "a template using itself twice per level",
            R"({"templates": {"T": {"children": [{"name": "a", "template": "T"}, {"name": "b", "template": "T"}]}},
                     "objects": [{"name": "A", "template": "T"}]})",
            "template 'T' contains itself (T -> T)"},
        LimitCase{
            "templates using each other",
            R"({"templates": {"A": {"children": [{"name": "b", "template": "B"}]}, "B": {"template": "A"}},
                     "objects": []})",
            "contains itself (A -> B -> A)"},
        LimitCase{"a chain of 8 templates", TemplateChain(8), ""},
        LimitCase{"a chain of 9 templates", TemplateChain(9), "more than 8 deep"},
        LimitCase{"copies multiplying a long text",
                  Copies(1000, R"(}, "text": {"text": ")" + std::string(5000, 'x') + R"(")"),
                  "MB with every copy written out"},
        LimitCase{"a name of 200 bytes", R"({"objects": [{"name": ")" + std::string(200, 'n') + R"("}]})",
                  ""},
        LimitCase{"a name of 201 bytes", R"({"objects": [{"name": ")" + std::string(201, 'n') + R"("}]})",
                  "a name has at most 200 bytes"},
        LimitCase{"a counter past 32 bits", Copies(2, R"(, "start": 2147483647)"),
                  "field 'repeat.start': the counter would pass 2147483647"},
        LimitCase{"the last counter of 32 bits", Copies(2, R"(, "start": 2147483646)"), ""},
        LimitCase{"a start beyond 32 bits", Copies(2, R"(, "start": 4294967297)"),
                  "field 'repeat.start': the integer 4294967297 is out of range"},
        LimitCase{"negative columns", Copies(2, R"(, "columns": -3)"), "field 'repeat.columns'"},
        LimitCase{"a count beyond 64 bits", R"({"objects": [{"name": "S", "repeat": {"count": 1e30}}]})",
                  "field 'repeat'"},
        LimitCase{"an argument beyond 32 bits",
                  R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}],
                     "button": {"onClick": [{"call": "Recorder.ClickWith", "arg": 4294967299}]}}]})",
                  "\"arg\" is a 32-bit integer"},
        LimitCase{
            "an integer field beyond 32 bits",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "updates": 4294967299}]}]})",
            "field 'Recorder.updates': the integer 4294967299 is out of range"},
        LimitCase{"a position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
                  "field 'position': item 0: the number 1e+39 does not fit a float"},
        LimitCase{"a scale beyond a float", R"({"objects": [{"name": "A", "scale": -1e300}]})",
                  "field 'scale': the number -1e+300 does not fit a float"},
        LimitCase{"a colour that is not hex",
                  R"({"objects": [{"name": "A", "sprite": {"color": "#ff00zz"}}]})",
                  "field 'sprite.color'"}));

TEST_F(SceneFileTest, ManyMistakesListTheFirstFiftyAndCountTheRest) {
    // Each of the 200 copies carries the unknown key, so there are 200 mistakes: 50 are listed and
    // one last line stands for the other 150.
    auto r = Load(Copies(200, R"(}, "postion": {"x": 0)"));
    ASSERT_FALSE(r.ok);
    // Checked with an assertion that stops the test, because back() needs a list that is not
    // empty.
    ASSERT_EQ(r.errors.size(), cc::kMaxErrorsListed + 1);
    EXPECT_EQ(r.errors.back(), "t.json: and 150 more");
}

struct JsonCase {
    const char* what;
    std::string text;
    const char* message;  // empty: parses
};

// Needs no runtime or world, because these cases concern the parser alone.
class JsonLimits : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonLimits, AreErrorsWithThePlaceNamed) {
    const JsonCase& c = GetParam();
    cc::Value v;
    std::string error;
    bool ok = cc::Value::FromJson(c.text, v, error);
    if (!*c.message) {
        EXPECT_TRUE(ok) << c.what << ": " << error;
        return;
    }
    EXPECT_FALSE(ok) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
}

// The hundred thousand repeats open two levels each and never close them, so the parser must stop
// at its depth limit before it runs out of stack or reaches the missing brackets. In the 1e400
// case the number starts at the 17th character of the second line, counting from 1.
// 18446744073709551616 is 2^64: too large for a 64-bit integer but within a double, so it parses.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonLimits,
    ::testing::Values(JsonCase{"256 levels", Repeat("[", 256) + Repeat("]", 256), ""},
                      JsonCase{"257 levels", Repeat("[", 257) + Repeat("]", 257),
                               "nest deeper than 256 levels, at [0][0]"},
                      JsonCase{"a hundred thousand levels", Repeat("{\"a\": [", 100000),
                               "nest deeper than 256 levels, at a[0].a"},
                      JsonCase{"a number beyond a double", "{\"objects\": [\n  {\"position\": [1e400, 0]}]}",
                               "line 2, column 17: the number 1e400 is beyond the range of a double"},
                      JsonCase{"an integer beyond 64 bits", "[18446744073709551616]", ""},
                      JsonCase{"comments", "// a scene\n{\"a\": /* one */ 1}", ""}));

TEST(SceneJson, AFileIsReadUpToItsLimitAndRefusedPastIt) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("cc_json_limit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (std::size_t size : {cc::kMaxJsonFileBytes, cc::kMaxJsonFileBytes + 1}) {
        std::string head = R"({"objects": [], "comment": ")";
        // The filler makes up the size after the opening text and the 2 closing characters, so the
        // file is valid JSON of exactly the wanted length and nothing but its size can get it
        // refused.
        std::string text = head + std::string(size - head.size() - 2, 'x') + "\"}";
        ASSERT_EQ(text.size(), size);
        std::string file = (dir / "big.json").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read. Binary mode keeps the byte count exact, and the second pass
        // overwrites the first file.
        std::ofstream(file, std::ios::binary) << text;
        cc::Value v;
        std::string error;
        bool ok = cc::ReadJsonFile(file, v, error);
        // The limit itself is still accepted; one byte more is refused.
        EXPECT_EQ(ok, size == cc::kMaxJsonFileBytes) << size << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find("larger than 2 MB"), std::string::npos) << error;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
