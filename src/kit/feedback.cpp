/*
 * Gives activity controllers one-line calls for sound, particles, fills, tints, text, vibration
 * and scene changes. Each call resolves its object or the current runtime afresh, and when either
 * is missing it does nothing or returns a neutral value. Random playback goes through Pick, which
 * makes the draw and logs a gap in the list. Most by-name variants find the object in the world,
 * then pass it to the function that takes the object.
 */
#include "kit/feedback.h"

#include "kit/reward_screen.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game::kit {

namespace {
// The draw is bounded by `count`, not by the list: with count 6 and four entries, r = 3 returns
// the last entry, while r = 5 is logged and gives null. Fitting the range to the list would change
// what a seed replays. A count of zero or less returns before the generator is touched.
cc::Object* Pick(const std::vector<cc::ObjectRef>& list, int count, const char* what) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt || count <= 0) return nullptr;
    int r = rt->random().Range(0, count);
    if (r >= static_cast<int>(list.size()) || !list[r].get()) {
        cc::LogWarning(std::string("feedback: ") + what + " entry " + std::to_string(r) + " is missing");
        return nullptr;
    }
    return list[r].get();
}
}  // namespace

void PlayRandomSound(const std::vector<cc::ObjectRef>& sources, int count) {
    // Pick returns an object only when a runtime is current, so the runtime needs no second test
    // here.
    if (cc::Object* o = Pick(sources, count, "sound")) cc::Runtime::Current()->audio().PlayFromStart(*o);
}

void PlayRandomParticles(const std::vector<cc::ObjectRef>& effects, int count) {
    if (cc::Object* o = Pick(effects, count, "particle")) cc::Runtime::Current()->particles().Play(*o);
}

void PlaySound(const cc::ObjectRef& source) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (cc::Object* o = source.get(); o && rt) rt->audio().PlayFromStart(*o);
}

void PlayParticles(const cc::ObjectRef& effect) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (cc::Object* o = effect.get(); o && rt) rt->particles().Play(*o);
}

void PlaySoundOf(const std::string& objectName) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return;
    if (cc::Object* o = rt->world().Find(objectName)) PlaySound(o);
}

void PlayParticlesOf(const std::string& objectName) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return;
    if (cc::Object* o = rt->world().Find(objectName)) PlayParticles(o);
}

void StopParticlesOf(const std::string& objectName) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return;
    if (cc::Object* o = rt->world().Find(objectName); o && o->particles) rt->particles().Stop(*o);
}

float FillOf(const cc::ObjectRef& bar) {
    // An empty bar and a missing one both read as 0, so callers cannot tell them apart.
    const cc::Object* b = bar.get();
    return b && b->image ? b->image->fillAmount : 0.0f;
}

void SetFill(const cc::ObjectRef& bar, float amount) {
    // The amount is stored as given; keeping it in range is up to the caller.
    if (cc::Object* b = bar.get(); b && b->image) b->image->fillAmount = amount;
}

bool ShowRewardScreen(const cc::ObjectRef& starsClick) {
    cc::Object* o = starsClick.get();
    ScenetoolsExtra* screen = o ? o->Get<ScenetoolsExtra>() : nullptr;
    if (!screen) {
        cc::LogWarning("reward screen: no ScenetoolsExtra on the StarsClick object");
        return false;
    }
    screen->SetEnabled(true);
    return true;
}

void SetActive(const cc::ObjectRef& o, bool on) {
    if (cc::Object* obj = o.get()) obj->SetActive(on);
}

cc::Object* At(const std::vector<cc::ObjectRef>& list, int i) {
    // Both bounds are tested on the signed index before the cast, because -1 as a size_t would
    // become a huge index.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void Tint(cc::Object* o, cc::Color c) {
    if (!o) return;
    // The colour is replaced, alpha included, so tinting a faded object also gives it the alpha of
    // `c`.
    if (o->sprite) o->sprite->color = c;
    if (o->image) o->image->color = c;
}

void TintNamed(const std::string& name, cc::Color c) {
    if (cc::Runtime* rt = cc::Runtime::Current()) Tint(rt->world().Find(name), c);
}

void SetText(const cc::ObjectRef& o, const std::string& text) {
    if (cc::Object* t = o.get(); t && t->text) t->text->text = text;
}

void Vibrate(int ms) {
    // The vibration service is optional and may be null even during a run.
    if (cc::Runtime* rt = cc::Runtime::Current(); rt && rt->services().vibration)
        rt->services().vibration->Vibrate(ms);
}

void LoadScene(const std::string& name) {
    if (cc::Runtime* rt = cc::Runtime::Current()) rt->scenes().LoadScene(name);
}

}  // namespace game::kit

namespace game::kit {

bool ShareScreen(std::string_view text) {
    cc::Runtime* rt = cc::Runtime::Current();
    // An empty result from the screenshot call means failure; without a runtime the call is not
    // made.
    return rt && !cc::ShareScreenshot(rt->services(), text).empty();
}

}  // namespace game::kit
