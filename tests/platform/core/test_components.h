/*
 * Records the calls a component receives, so that tests can check which came and in what order.
 * Each Recorder writes its label and the event to one journal shared by the whole program, which
 * makes the order between several objects visible too. The journal outlives a test, so clear it
 * before comparing its contents.
 */
#pragma once
// Small components for the runtime's own tests: they record what reaches them.
#include <string>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace cctest {

/// Appends "<name>:<event>" to a shared journal for every lifecycle and input call.
class Recorder : public cc::Component {
  public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string label = "r";
    int updates = 0;
    int clicks = 0;
    int lastArg = 0;
    cc::ObjectRef other;
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    // Only counted, not journalled, so running more frames does not change the expected journal.
    void Update() override { ++updates; }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnPointerDown(const cc::PointerEvent&) override { Note("down"); }
    void OnDrag(const cc::PointerEvent&) override { Note("drag"); }
    void OnPointerUp(const cc::PointerEvent&) override { Note("up"); }
    void OnContactBegin(cc::Object& o) override { Note("begin " + o.name); }
    void OnContactEnd(cc::Object& o) override { Note("end " + o.name); }
    void Click() {
        ++clicks;
        Note("click");
    }
    // Keeps the argument as well, for bindings that pass a number.
    void ClickWith(int a) {
        lastArg = a;
        Note("click " + std::to_string(a));
    }
    void Tick() { Note("tick"); }
    void Note(const std::string& e) { Journal().push_back(label + ":" + e); }
};

}  // namespace cctest
