/*
 * Registers the probe's fields and operations by name, counts contacts, clicks and sequence steps,
 * and moves the object with the finger. A press records the starting place and the finger's
 * offset, which the drags and the release then rely on.
 */
#include "platform/driver/probe.h"

#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"

namespace cc {

void RegisterProbe(Registry& registry) {
    registry.Add<Probe>("Probe", [](Registrar<Probe>& r) {
        r.Field("follow", &Probe::follow)
            .Field("snapHome", &Probe::snapHome)
            .Field("key", &Probe::key)
            .Field("delay", &Probe::delay)
            .Field("stepWait", &Probe::stepWait)
            .Field("begins", &Probe::begins)
            .Field("stays", &Probe::stays)
            .Field("ends", &Probe::ends)
            .Field("clicks", &Probe::clicks)
            .Field("ticks", &Probe::ticks)
            .Field("steps", &Probe::steps)
            .Field("lastContact", &Probe::lastContact)
            .Op("Click", &Probe::Click)
            .Op("Tick", &Probe::Tick)
            .Op("StartTicking", &Probe::StartTicking)
            .Op("RunSteps", &Probe::RunSteps);
    });
}

void Probe::OnPointerDown(const PointerEvent& e) {
    if (!follow) return;
    home_ = object().localPosition();
    // With the object at x 5 and the finger at 3 the offset is 2, so a drag to 10 puts the object
    // at 12 instead of jumping its origin to the finger.
    offset_ = object().worldPosition() - e.world;
}

void Probe::OnDrag(const PointerEvent& e) {
    if (follow) object().SetWorldPosition({e.world.x + offset_.x, e.world.y + offset_.y, 0});
}

void Probe::OnPointerUp(const PointerEvent&) {
    if (follow && snapHome) object().SetLocalPosition(home_);
}

void Probe::OnContactBegin(Object& other) {
    ++begins;
    lastContact = other.name;
}
void Probe::OnContactStay(Object&) {
    ++stays;
}
void Probe::OnContactEnd(Object&) {
    ++ends;
}

void Probe::Click() {
    ++clicks;
    // Writes the running total, not an increment; an empty key stores nothing.
    if (!key.empty())
        if (Runtime* rt = Runtime::Current()) rt->services().keys->SetInt(key, clicks);
}

Sequence Probe::Steps() {
    for (int i = 0; i < 3; ++i) {
        // Waits before counting, so steps grows by 3 only after three full waits.
        co_await Wait(stepWait);
        ++steps;
    }
}

}  // namespace cc
