/*
 * Tracks which sounds and particle effects are running, and turns sound calls into lists of starts
 * and stops that can be taken. Playing marks the object's own source or effect, and a list of ids
 * lets Update find it again and drop objects that are gone. Sounds run on real time, particles on
 * game time. EndFrame notes how long the sound lists are and NewFrame removes just that many
 * entries, so what is added between the two calls lasts into the next frame.
 */
#include "platform/media/media.h"

#include <cmath>

#include <algorithm>

#include "platform/scene/world.h"

namespace cc {

Audio::Audio(World& world, const Clock& clock) : world_(world), clock_(clock) {
    // Room for a busy frame, so playing a sound in steady state does not allocate.
    started_.reserve(16);
    stopped_.reserve(16);
    playing_.reserve(32);
}

void Audio::NewFrame() {
    // With 3 starts offered and 1 added since, the first 3 go and the new one moves to the front.
    // Taking a list sets its count to 0, so later entries are not dropped here by mistake.
    started_.erase(started_.begin(),
                   started_.begin() + static_cast<std::ptrdiff_t>(std::min(offeredStarts_, started_.size())));
    stopped_.erase(stopped_.begin(),
                   stopped_.begin() + static_cast<std::ptrdiff_t>(std::min(offeredStops_, stopped_.size())));
    offeredStarts_ = offeredStops_ = 0;
}

void Audio::SetClipLength(const std::string& clip, double seconds) {
    for (auto& [name, len] : lengths_)
        if (name == clip) {
            len = seconds;
            return;
        }
    lengths_.emplace_back(clip, seconds);
}

double Audio::ClipLength(const std::string& clip) const {
    for (const auto& [name, len] : lengths_)
        if (name == clip) return len;
    return 1.0;
}

void Audio::Play(Object& o) {
    if (!o.sound || o.sound->playing) return;
    PlayFromStart(o);
}

void Audio::PlayFromStart(Object& o) {
    if (!o.sound) return;
    SoundSource& s = *o.sound;
    s.playing = true;
    s.startedAt = Seconds::FromTicks(clock_.realNow()).value;
    // The length is fixed at the start: a later SetClipLength does not change when this sound
    // ends.
    s.length = ClipLength(s.clip);
    if (std::find(playing_.begin(), playing_.end(), o.id()) == playing_.end()) playing_.push_back(o.id());
    // A muted source still starts and counts, at volume 0. The own volume travels beside the
    // scaled one: 0.5 at a gain of 0.5 is listed as 0.25 with own 0.5.
    float own = s.mute ? 0.0f : s.volume;
    started_.push_back({s.clip, own * Gain(s.music), s.loop, o.id().index, own, s.music});
    ++starts_;
}

void Audio::Stop(Object& o) {
    if (!o.sound || !o.sound->playing) return;
    o.sound->playing = false;
    stopped_.push_back(o.id().index);
}

bool Audio::IsPlaying(const Object& o) const {
    return o.sound && o.sound->playing;
}

void Audio::PlayOneShot(const std::string& clip, float volume) {
    started_.push_back({clip, volume * Gain(false), false, 0, volume, false});
    ++starts_;
}

float Audio::Gain(bool music) const {
    // std::clamp lets a NaN through, so a volume that is not finite is turned into silence first.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return unit(listenerVolume) * unit(music ? musicVolume : soundVolume);
}

void Audio::Update() {
    double now = Seconds::FromTicks(clock_.realNow()).value;
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [&](ObjectId id) {
                                      Object* o = world_.Get(id);
                                      if (!o || !o->sound || !o->sound->playing) {
                                          stopped_.push_back(id.index);
                                          return true;
                                      }
                                      // A 1 s clip started at 5.0 ends on the first Update at 6.0
                                      // or later. A natural end is not listed in stopped_, unlike
                                      // a vanished object.
                                      if (!o->sound->loop && now - o->sound->startedAt >= o->sound->length) {
                                          o->sound->playing = false;
                                          return true;
                                      }
                                      return false;
                                  }),
                   playing_.end());
}

std::vector<Audio::Started> Audio::TakeStarted() {
    offeredStarts_ = 0;
    return std::exchange(started_, {});
}
std::vector<std::uint32_t> Audio::TakeStopped() {
    offeredStops_ = 0;
    return std::exchange(stopped_, {});
}

void Particles::Play(Object& o) {
    if (!o.particles) return;
    o.particles->playing = true;
    o.particles->elapsed = 0;
    if (std::find(playing_.begin(), playing_.end(), o.id()) == playing_.end()) playing_.push_back(o.id());
}

void Particles::Stop(Object& o) {
    // The id stays in playing_ until the next Update removes it.
    if (o.particles) o.particles->playing = false;
}

bool Particles::IsPlaying(const Object& o) const {
    return o.particles && o.particles->playing;
}

void Particles::Update() {
    double dt = Seconds::FromTicks(clock_.gameDelta()).value;
    playing_.erase(
        std::remove_if(playing_.begin(), playing_.end(),
                       [&](ObjectId id) {
                           Object* o = world_.Get(id);
                           if (!o || !o->particles || !o->particles->playing) return true;
                           o->particles->elapsed += dt;
                           if (!o->particles->loop && o->particles->elapsed >= o->particles->duration) {
                               o->particles->playing = false;
                               return true;
                           }
                           return false;
                       }),
        playing_.end());
}

}  // namespace cc
