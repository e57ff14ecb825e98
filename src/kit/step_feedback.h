#pragma once
// The random step feedback every activity controller carries: its four arrays (scene data) and the four
// operations the scene binds, written once. A controller builds on it and registers both with one call:
//
//   class GroceryScene : public cc::Component, public kit::StepFeedback { ... };
//   CC_REGISTER_COMPONENT(GroceryScene) { kit::RegisterStepFeedback(r); r.Field(...)...; }
//   ... TaskPlay();   // a random task sound, as a binding would
#include <vector>

#include "kit/feedback.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace game::kit {

class StepFeedback {
  public:
    /// Clicks (4), task sounds (5), spoken praise (5), particle bursts (6, or `bursts`).
    std::vector<cc::ObjectRef> SoundsArray, TaskArray, Appreciation, TaskParticles;
    /// How many bursts the particle draw covers (an activity that has five sets 5).
    int bursts = 6;

    void ParticlesPlay() { PlayRandomParticles(TaskParticles, bursts); }
    void TaskPlay() { PlayRandomSound(TaskArray, 5); }
    void AppreciationPlay() { PlayRandomSound(Appreciation, 5); }
    void SoundsPlay() { PlayRandomSound(SoundsArray, 4); }
    /// A finished stage: a burst, a task sound and praise.
    void StageFeedback() {
        ParticlesPlay();
        TaskPlay();
        AppreciationPlay();
    }
};

/// Registers the four arrays and the four operations under their scene names.
template <class T>
void RegisterStepFeedback(cc::Registrar<T>& r) {
    using Refs = std::vector<cc::ObjectRef> T::*;
    using Op = void (T::*)();
    r.Field("SoundsArray", static_cast<Refs>(&T::SoundsArray))
        .Field("TaskArray", static_cast<Refs>(&T::TaskArray))
        .Field("Appreciation", static_cast<Refs>(&T::Appreciation))
        .Field("TaskParticles", static_cast<Refs>(&T::TaskParticles))
        .Op("ParticlesPlay", static_cast<Op>(&T::ParticlesPlay))
        .Op("TaskPlay", static_cast<Op>(&T::TaskPlay))
        .Op("AppreciationPlay", static_cast<Op>(&T::AppreciationPlay))
        .Op("SoundsPlay", static_cast<Op>(&T::SoundsPlay));
}

}  // namespace game::kit
