// Event lists in scene data: checked when the scene loads, run in order, safe when a target is gone.
#include "core/event_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/age_select.h"
#include "core/game_manager.h"
#include "platform/runtime.h"
#include "platform/scene/scene_file.h"
#include "platform/services/services.h"

namespace {

// Builds a small scene around one OnAccept list and checks what the loader and InvokeAll make of
// it. Load pastes the list into a scene of two objects, Gate with an AgeSelect and Slider with a
// UiSlider, and loads it into the fixture's world. One test feeds it broken lists and reads the
// errors; the other runs a good list, first with its target alive and then after the target is
// destroyed. Both load again after a refusal, under the same names and in the same world.
class EventLists : public ::testing::Test {
  protected:
    void SetUp() override { game::GameManager::ResetForNewRun(); }
    cc::SceneLoadResult Load(const std::string& onAccept) {
        // The argument goes in as raw JSON, so a caller that wants a string in place of a list has
        // to bring the quotes itself, as the last bad case does.
        std::string text = R"({"objects": [
            {"name": "Gate", "components": [{"type": "AgeSelect", "OnAccept": )" +
                           onAccept + R"(}]},
            {"name": "Slider", "components": [{"type": "UiSlider", "maxValue": 10}]}]})";
        cc::Value doc;
        std::string error;
        EXPECT_TRUE(cc::Value::FromJson(text, doc, error)) << error;
        return cc::LoadScene(rt.world(), doc, "test.json");
    }
    cc::Runtime rt{cc::RuntimeConfig{}};
};

TEST_F(EventLists, BadEntriesFailTheLoadWithAMessageNamingTheField) {
    struct Case {
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"target": "Nowhere", "call": "UiSlider.SetValue"}])",
         "binding target 'Nowhere' does not exist"},
        {R"([{"target": "Slider", "call": "UiSlider.Fly"}])", "no registered operation UiSlider.Fly"},
        {R"([{"target": "Gate", "call": "AgeSelect.AcceptBtn", "arg": 2}])", "takes no argument"},
        {R"([{"call": "AgeSelect.AcceptBtn"}])", "expected {\"target\""},
        {R"("AgeSelect.AcceptBtn")", "expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        cc::SceneLoadResult r = Load(c.list);
        EXPECT_FALSE(r.ok);
        // Fatal, because errors[0] is read right below.
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors[0].find("OnAccept"), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
        // A refused load leaves no objects behind, so the next case starts from an empty world.
        EXPECT_EQ(rt.world().ObjectCount(), 0u);
    }
}

TEST_F(EventLists, RunInOrderAndSkipATargetThatIsGone) {
    cc::SceneLoadResult r = Load(R"([{"target": "Gate", "call": "AgeSelect.SelectedAge"},
                                      {"target": "Slider", "call": "UiSlider.Missing"}])");
    EXPECT_FALSE(r.ok);  // an unknown operation is refused before anything runs
    r = Load(R"([{"target": "Slider", "call": "AgeSelect.VisitWebsite"}])");
    EXPECT_FALSE(r.ok);  // the target carries no such component
    r = Load(
        R"([{"target": "Gate", "call": "AgeSelect.VisitWebsite"}, {"target": "Gate", "call": "AgeSelect.VisitWebsite"}])");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    cc::Object* gate = rt.world().FindPath("Gate");
    auto* age = gate->Get<game::AgeSelect>();
    game::InvokeAll(age->OnAccept);
    EXPECT_EQ(rt.services().web->opened().size(), 2u);  // the privacy page, twice
    // A copy, because the list belongs to the gate's component and goes with it when the gate is
    // destroyed.
    std::vector<cc::Binding> list = age->OnAccept;
    rt.world().Destroy(gate->id());
    rt.Step();
    game::InvokeAll(list);  // the gate is gone: a warning each, nothing else
    EXPECT_EQ(rt.services().web->opened().size(), 2u);
}

}  // namespace
