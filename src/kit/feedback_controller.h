#pragma once
// The random step feedback every activity controller carries, written once: the four lists the scene data
// fills (SoundsArray, TaskArray, Appreciation, TaskParticles) and the four operations that draw from them.
// A controller builds on it and registers them with its own fields:
//
//   class DeliveryScene : public kit::FeedbackController { ... };
//   CC_REGISTER_COMPONENT(DeliveryScene) { kit::RegisterFeedback(r); r.Field("Cutain", ...); }
//   ...  StageFeedback();        // praise, a task sound, a burst
#include <string>
#include <vector>

#include "kit/feedback.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace game::kit {

/// How many entries each draw picks from (the upper bound of its random pick).
struct FeedbackCounts {
    int particles = 6, tasks = 5, praise = 5, clicks = 4;
};

class FeedbackController : public cc::Component {
  public:
    std::vector<cc::ObjectRef> SoundsArray, TaskArray, Appreciation, TaskParticles;

    void ParticlesPlay() { PlayRandomParticles(TaskParticles, counts_.particles); }
    void TaskPlay() { PlayRandomSound(TaskArray, counts_.tasks); }
    void AppreciationPlay() { PlayRandomSound(Appreciation, counts_.praise); }
    void SoundsPlay() { PlayRandomSound(SoundsArray, counts_.clicks); }

    /// Praise, a task sound, a burst: the feedback of a finished step.
    void StageFeedback() {
        AppreciationPlay();
        TaskPlay();
        ParticlesPlay();
    }
    /// A burst, a task sound, praise: the order a celebration plays them in.
    void CelebrationFeedback() {
        ParticlesPlay();
        TaskPlay();
        AppreciationPlay();
    }

    /// A list shorter than its draw: that entry would play nothing (the draw logs it).
    std::vector<std::string> Problems() const override {
        std::vector<std::string> out;
        auto check = [&out](const std::vector<cc::ObjectRef>& list, int count, const char* name) {
            if (static_cast<int>(list.size()) < count)
                out.push_back(std::string("'") + name + "' needs " + std::to_string(count) + " entries");
        };
        check(SoundsArray, counts_.clicks, "SoundsArray");
        check(TaskArray, counts_.tasks, "TaskArray");
        check(Appreciation, counts_.praise, "Appreciation");
        check(TaskParticles, counts_.particles, "TaskParticles");
        return out;
    }

  protected:
    FeedbackController() = default;
    explicit FeedbackController(FeedbackCounts counts) : counts_(counts) {}

  private:
    FeedbackCounts counts_;
};

/// Registers the four lists and the four operations under their scene-data names.
template <class T>
void RegisterFeedback(cc::Registrar<T>& r) {
    using List = std::vector<cc::ObjectRef> T::*;
    using Op = void (T::*)();
    r.Field("SoundsArray", static_cast<List>(&T::SoundsArray))
        .Field("TaskArray", static_cast<List>(&T::TaskArray))
        .Field("Appreciation", static_cast<List>(&T::Appreciation))
        .Field("TaskParticles", static_cast<List>(&T::TaskParticles))
        .Op("ParticlesPlay", static_cast<Op>(&T::ParticlesPlay))
        .Op("TaskPlay", static_cast<Op>(&T::TaskPlay))
        .Op("AppreciationPlay", static_cast<Op>(&T::AppreciationPlay))
        .Op("SoundsPlay", static_cast<Op>(&T::SoundsPlay));
}

}  // namespace game::kit
