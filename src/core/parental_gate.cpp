/*
 * Puts a reading test between a request and its callback. AskGrownUp builds the gate's scene into
 * the current world and hands the callback to Ask; Digit then judges each pair of digits and runs
 * the callback on a match, while Close drops it. The callback, the number and the tries live in
 * the gate object itself, so destroying that object ends the attempt. InstallParentalGate sends
 * web addresses down the same path.
 */
#include "core/parental_gate.h"

#include "core/grown_ups.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {
namespace {

constexpr const char* kGateScene = "ParentalGate";

}  // namespace

CC_REGISTER_COMPONENT(ParentalGate) {
    r.Field("Question", &ParentalGate::Question)
        .Field("Entry", &ParentalGate::Entry)
        .Field("TriesLeft", &ParentalGate::TriesLeft)
        .Field("answer", &ParentalGate::answer)
        .Field("tries", &ParentalGate::tries)
        .Op("Digit", &ParentalGate::Digit)
        .Op("Erase", &ParentalGate::Erase)
        .Op("Close", &ParentalGate::Close);
}

void ParentalGate::Ask(std::function<void()> then) {
    then_ = std::move(then);
    tries = kTries;
    NewNumber();
}

void ParentalGate::NewNumber() {
    cc::Runtime* rt = cc::Runtime::Current();
    // The + 1 lets 99 come up, as Range leaves out its upper end. The step below moves 30 to 31
    // and 90 to 91, so the answer stays within 21 to 99.
    answer = rt ? rt->random().Range(kLowest, kHighest + 1) : kLowest;
    if (answer % 10 == 0) ++answer;  // "thirty" alone is easy to guess from the keypad
    typed_.clear();
    Show();
}

void ParentalGate::Show() {
    kit::SetText(Question, "Type the number: " + grownups::NumberInWords(answer));
    std::string shown;
    for (std::size_t i = 0; i < 2; ++i) {
        if (i) shown += ' ';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    kit::SetText(Entry, shown);
    kit::SetText(TriesLeft, tries == 1 ? "1 try left" : std::to_string(tries) + " tries left");
}

void ParentalGate::Digit(int d) {
    if (d < 0 || d > 9 || tries <= 0) return;
    typed_ += static_cast<char>('0' + d);
    if (typed_.size() < 2) {
        Show();
        return;
    }
    if (std::stoi(typed_) == answer) {
        // The callback is moved out first because Close clears then_ and destroys this object; the
        // local copy stays valid for the call after it.
        std::function<void()> then = std::move(then_);
        then_ = nullptr;
        Close();
        if (then) then();
        return;
    }
    // A wrong answer: a new number each time, so trying every key in turn gets nowhere.
    kit::PlaySoundOf("GateWrongSound");
    if (--tries <= 0) {
        Close();
        return;
    }
    NewNumber();
}

void ParentalGate::Erase() {
    if (!typed_.empty()) typed_.pop_back();
    Show();
}

void ParentalGate::Close() {
    then_ = nullptr;
    world().Destroy(object().id());
}

bool AskGrownUp(std::function<void()> then) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return false;
    cc::World& world = rt->world();
    // A gate that is being removed doesn't count as open, so a new one can be asked for right
    // after a close.
    if (cc::Object* open = world.Find(kGateScene); open && !open->removing()) {
        cc::Log("grown-up gate: already open");
        return false;
    }
    cc::SceneManager& scenes = rt->scenes();
    int index = scenes.IndexOf(kGateScene);
    std::string error;
    cc::Value doc;
    if (index < 0 ||
        !scenes.ReadBuildEntry(scenes.buildList()[static_cast<std::size_t>(index)], doc, error)) {
        cc::LogWarning("grown-up gate: cannot be shown (" +
                       (error.empty() ? "no scene ParentalGate" : error) + "); nothing opens");
        return false;
    }
    cc::SceneLoadResult built = cc::LoadScene(world, doc, kGateScene, scenes.loadOptions);
    cc::Object* root = built.ok ? world.Find(kGateScene) : nullptr;
    ParentalGate* gate = root ? root->Get<ParentalGate>() : nullptr;
    if (!gate) {
        // Removes whatever the load did build, so a failed gate leaves no stray objects in the
        // scene. The callback is dropped without running.
        for (cc::ObjectId id : built.roots) world.Destroy(id);
        cc::LogWarning("grown-up gate: the scene ParentalGate has no gate; nothing opens");
        return false;
    }
    gate->Ask(std::move(then));
    return true;
}

void InstallParentalGate(cc::Runtime& rt) {
    if (!rt.services().web) return;
    // The hook goes on the web service present at this moment. If the gate can't be shown,
    // AskGrownUp drops the open callback and it is never called.
    rt.services().web->gate = [](const std::string&, std::function<void()> open) {
        AskGrownUp(std::move(open));
    };
}

}  // namespace game
