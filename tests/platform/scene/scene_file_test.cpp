// Scene files: what they build, and that every mistake is refused with file, object path and field named.
#include <gtest/gtest.h>

#include "platform/core/test_components.h"
#include "platform/runtime.h"
#include "platform/scene/scene_file.h"

using cctest::Recorder;

namespace {
CC_REGISTER_COMPONENT(Recorder) {
    r.Field("label", &Recorder::label)
        .Field("other", &Recorder::other)
        .Field("updates", &Recorder::updates)
        .Op("Click", &Recorder::Click)
        .Op("ClickWith", &Recorder::ClickWith);
}

cc::Value Parse(const std::string& text) {
    cc::Value v;
    std::string error;
    EXPECT_TRUE(cc::Value::FromJson(text, v, error)) << error;
    return v;
}

class SceneFileTest : public ::testing::Test {
  protected:
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::SceneLoadResult Load(const std::string& text) {
        return cc::LoadScene(rt.world(), Parse(text), "t.json");
    }
};

TEST_F(SceneFileTest, BuildsObjectsPartsComponentsAndResolvesReferences) {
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
    EXPECT_FLOAT_EQ(last->localPosition().x, 37 * 0.5f);
    EXPECT_FLOAT_EQ(last->localPosition().y, 1);
}

TEST_F(SceneFileTest, TemplatesServeObjectsAndRunTimeCopies) {
    auto r = Load(
        R"({"templates": {"Germ": {"sprite": {"resource": "germ"}, "components": [{"type": "Recorder", "label": "g"}]}},
        "objects": [{"name": "G1", "template": "Germ", "components": [{"type": "Recorder", "other": "@Germ"}]}]})");
    ASSERT_TRUE(r.ok) << r.errors[0];
    cc::Object* g1 = rt.world().Find("G1");
    EXPECT_EQ(g1->sprite->resource, "germ");
    Recorder* rec = g1->Get<Recorder>();
    EXPECT_EQ(rec->label, "g");  // fields merged with the template's
    ASSERT_TRUE(rec->other);
    EXPECT_EQ(rt.world().Find("Germ"), nullptr);  // templates are not in play
    cc::Object& copy = rt.world().Instantiate(*rec->other.get(), {1, 1, 0});
    EXPECT_TRUE(copy.activeInHierarchy());
}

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
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("t.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
    EXPECT_EQ(rt.world().ObjectCount(), 0u) << c.what;
}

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
    EXPECT_EQ(cc::Value(0.1f).ToJson(), "0.1");
    EXPECT_EQ(cc::Value(5).ToJson(), "5");
    float below = 1.0f;
    for (int i = 0; i < 10; ++i) below -= 0.1f;  // the game's graded steps end just below 0
    EXPECT_LT(below, 0.0f);
    cc::Value back;
    std::string error;
    ASSERT_TRUE(cc::Value::FromJson(cc::Value(below).ToJson(), back, error));
    EXPECT_EQ(static_cast<float>(back.AsNumber()), below);
}
}  // namespace
