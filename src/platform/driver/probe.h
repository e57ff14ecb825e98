#pragma once
// Probe: a component for test fixtures. It counts what reaches its object (contacts, clicks, delayed
// calls, sequence steps), can follow the finger, and writes its click count to the key store, so a
// fixture scene can show each runtime facility through the real input path.
#include <string>

#include "platform/scene/component.h"

namespace cc {

class Probe : public Component {
  public:
    bool follow = false;    ///< the object follows the finger while pressed
    bool snapHome = true;   ///< with follow: back to where it was pressed from on release
    std::string key;        ///< key store key that Click writes the click count to
    float delay = 1.0f;     ///< seconds before the Tick that StartTicking asks for
    float stepWait = 0.5f;  ///< seconds between the steps of RunSteps
    int begins = 0, stays = 0, ends = 0, clicks = 0, ticks = 0, steps = 0;
    std::string lastContact;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnContactBegin(Object& other) override;
    void OnContactStay(Object& other) override;
    void OnContactEnd(Object& other) override;

    void Click();
    void Tick() { ++ticks; }
    void StartTicking() { Invoke("Tick", delay); }
    void RunSteps() { StartSequence(Steps()); }

  private:
    Sequence Steps();
    Vec3 home_, offset_;
};

class Registry;
void RegisterProbe(Registry& registry);

}  // namespace cc
