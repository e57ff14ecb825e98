#include "platform/runtime.h"

#include "platform/driver/probe.h"
#include "platform/input/input.h"
#include "platform/input/touch_feedback.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/motion/tween_components.h"
#include "platform/paint/painting.h"
#include "platform/physics/physics.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_services.h"
#endif

namespace cc {

namespace {
Runtime* g_runtime = nullptr;
}  // namespace

void RegisterRuntimeComponents(Registry& registry) {
    RegisterAnimator(registry);
    RegisterTweenComponents(registry);
    RegisterProbe(registry);
    RegisterPaintComponents(registry);
}

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)), scheduler_(world_, clock_), random_(config_.seed) {
    RegisterRuntimeComponents(Registry::Global());
    g_runtime = this;
    input_ = std::make_unique<Input>(world_);
    physics_ = std::make_unique<Physics>(world_);
    motion_ = std::make_unique<Motion>(world_, clock_, random_);
    scenes_ = std::make_unique<SceneManager>(*this, config_.root + "/scenes");
    audio_ = std::make_unique<Audio>(world_, clock_);
    particles_ = std::make_unique<Particles>(world_, clock_);
    touch_ = std::make_unique<TouchFeedback>(*motion_, *audio_);
    input_->SetFeedback(touch_.get());
    ServicesConfig services;
    services.dataDir = config_.dataDir;
    services.ads = config_.ads;
    services.realClock = [this] { return Seconds::FromTicks(clock_.realNow()); };
#ifdef __EMSCRIPTEN__
    services_ = web::MakeBrowserServices(services, config_.headless);
#else
    services_ = config_.headless ? MakeHeadlessServices(services) : MakeDesktopServices(services);
#endif
    // A removed component takes its delayed calls and sequences with it; a deactivated object stops its
    // sequences (its delayed calls still come, as they would for a disabled component).
    world_.onComponentRemoved = [this](ComponentId id) { scheduler_.Forget(id); };
    world_.onDeactivated = [this](Object& o) { scheduler_.StopAllOf(o.id()); };
}

Runtime::~Runtime() {
    // Objects go first, while the systems their callbacks reach are still there.
    world_.onComponentRemoved = nullptr;
    world_.onDeactivated = nullptr;
    if (g_runtime == this) g_runtime = nullptr;
}

Runtime* Runtime::Current() {
    return g_runtime;
}

void Runtime::SetServices(std::unique_ptr<Services> s) {
    if (s) services_ = std::move(s);
}

void Runtime::Step(Ticks realTicks) {
    clock_.Advance(realTicks);
    audio_->NewFrame();
    // 1. components added or enabled since the last frame start
    world_.StartPending();
    // 2. fixed steps of scaled game time
    fixedCarry_ += clock_.gameDelta();
    while (fixedCarry_ >= kFixedStepTicks) {
        fixedCarry_ -= kFixedStepTicks;
        physics_->FixedStep(kFixedStepTicks);
    }
    // 3. input
    input_->Process();
    // 4. per-frame updates
    world_.UpdateAll();
    // 5. delayed calls and timed sequences
    scheduler_.Run();
    // 6. tweens, path tweens, animation players
    motion_->Advance();
    audio_->Update();
    particles_->Update();
    if (SimulatedAdNetwork* ads = services_->simulatedAds())
        ads->Update(Seconds::FromTicks(clock_.realDelta()));
    // 7. removals, then a requested scene change
    world_.FlushRemovals();
    scenes_->EndOfFrame();
    world_.FlushRemovals();
    audio_->EndFrame();
}

// Component conveniences that reach the runtime --------------------------------------------------------

void Component::Invoke(std::string_view op, float delay, TimeKind kind) {
    if (Runtime* rt = Runtime::Current()) rt->scheduler().Invoke(id(), op, Seconds(delay), kind);
}

void Component::CancelInvoke(std::string_view op) {
    if (Runtime* rt = Runtime::Current()) rt->scheduler().CancelInvoke(id(), op);
}

bool Component::IsInvoking(std::string_view op) const {
    Runtime* rt = Runtime::Current();
    return rt && rt->scheduler().IsInvoking(id(), op);
}

void Component::StartSequence(Sequence seq) {
    if (Runtime* rt = Runtime::Current()) rt->scheduler().Start(id(), std::move(seq));
}

void Component::StopAllSequences() {
    if (Runtime* rt = Runtime::Current()) rt->scheduler().StopAll(id());
}

}  // namespace cc
