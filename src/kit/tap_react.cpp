/*
 * Two small components that answer with sound: one also bounces its object when touched, the other
 * plays its object's own source when enabled or asked. Neither does anything while no runtime is
 * current.
 */
#include "kit/tap_react.h"

#include "kit/feedback.h"
#include "platform/input/touch_feedback.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(TapReact) {
    r.Field("sound", &TapReact::sound).Op("React", &TapReact::React);
}
CC_REGISTER_COMPONENT(SoundCue) {
    r.Field("onShow", &SoundCue::onShow).Op("Play", &SoundCue::Play);
}

void TapReact::OnPointerDown(const cc::PointerEvent&) {
    React();
}

void TapReact::React() {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return;
    rt->touch().Bounce(object());
    // A source set in the scene replaces the tap clip; an empty clip name leaves just the bounce.
    if (sound)
        kit::PlaySound(sound);
    else if (const std::string& clip = rt->touch().feel.tap.clip; !clip.empty())
        rt->audio().PlayOneShot(clip);
}

void SoundCue::OnEnable() {
    if (onShow) Play();
}

void SoundCue::Play() {
    if (cc::Runtime* rt = cc::Runtime::Current(); rt && object().sound) rt->audio().PlayFromStart(object());
}

}  // namespace game
