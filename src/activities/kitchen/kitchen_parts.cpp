/*
 * Carries out the small changes and checks that the dishes share. Calls that take an object test
 * it, and then the part they change, before acting, so dish code can chain lookups without checks
 * of its own. Feedback and clicks go through the running CookingScene and are silent when there is
 * none.
 */
#include "activities/kitchen/kitchen_parts.h"

#include "activities/kitchen/cooking_scene.h"
#include "platform/media/media.h"

namespace game::kitchen {

void SetOrder(cc::Object* o, int order) {
    if (o && o->sprite) o->sprite->sortingOrder = order;
}

void SetChildActive(cc::Object* o, std::size_t i, bool on) {
    // An index without a child gives null from ChildOf and changes nothing.
    if (cc::Object* c = ChildOf(o, i)) c->SetActive(on);
}

void SetChildOrder(cc::Object* o, std::size_t i, int order) {
    SetOrder(ChildOf(o, i), order);
}

void ShapeOn(cc::Object* o, bool on) {
    if (o && o->shape) o->shape->enabled = on;
}

void ButtonOn(cc::Object* o, bool on) {
    if (!o) return;
    if (o->button) o->button->interactable = on;
    // A world button is touched through its shape: one that is off lets the touch through to what is under
    // it.
    if (o->shape) o->shape->enabled = on;
}

void Play(cc::Object* o) {
    if (!o) return;
    // Starts from the beginning, so a repeated call restarts a sound still playing.
    if (o->sound) Rt().audio().PlayFromStart(*o);
    if (o->particles) Rt().particles().Play(*o);
}

void Stop(cc::Object* o) {
    if (!o) return;
    if (o->sound) Rt().audio().Stop(*o);
    if (o->particles) Rt().particles().Stop(*o);
}

void Play(const cc::ObjectRef& o) {
    Play(o.get());
}

void Stop(const cc::ObjectRef& o) {
    Stop(o.get());
}

void Feedback() {
    if (CookingScene* c = CookingScene::instance.get()) {
        c->TaskPlay();
        c->AppreciationPlay();
        c->ParticlesPlay();
    }
}

void Pour(cc::Component& owner, cc::ObjectRef stream, cc::ObjectRef sound, cc::Object& layer, cc::Vec3 to,
          float seconds, float delay, std::function<void()> then) {
    Play(stream);
    Play(sound);
    // Both effects start at once, before the delay: with a delay of 0.5 and 2 seconds of growth
    // they run for 2.5 s. An empty `then` is allowed.
    Grow(layer, to, seconds).Delay(delay).OnComplete(&owner, [stream, sound, then = std::move(then)] {
        Stop(stream);
        Stop(sound);
        if (then) then();
    });
}

void NeedSet(std::vector<std::string>& out,
             std::initializer_list<std::pair<const cc::ObjectRef*, const char*>> refs) {
    for (const auto& [ref, field] : refs)
        if (!ref->get()) out.push_back(std::string("'") + field + "' is not set");
}

void NeedCount(std::vector<std::string>& out, const std::vector<cc::ObjectRef>& list, int n,
               const char* field) {
    int set = 0;
    // Counts filled entries, not the list's length: four entries with one unset give 3, which
    // fails a need of 4.
    for (const auto& r : list) set += r.get() ? 1 : 0;
    if (set < n) out.push_back(std::string("'") + field + "' needs " + std::to_string(n) + " objects");
}

void Click() {
    if (CookingScene* c = CookingScene::instance.get()) c->SoundsPlay();
}

}  // namespace game::kitchen
