#pragma once
// Headless models of sound playback and particle effects. The desktop front end plays and draws what
// these say; in headless mode they only keep time, so scripts can ask what is playing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/time/clock.h"

namespace cc {

class Object;
class World;

class Audio {
  public:
    Audio(World& world, const Clock& clock);
    /// Global listener volume 0..1; 0 silences everything (the sound switch).
    float listenerVolume = 1.0f;
    /// The grown-ups' volumes 0..1: music (sources marked "music") and every other sound.
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;

    /// Starts the object's sound source unless it is already playing.
    void Play(Object& o);
    /// Starts it again from the beginning.
    void PlayFromStart(Object& o);
    void Stop(Object& o);
    bool IsPlaying(const Object& o) const;
    /// Plays a clip once, not tied to an object (interface sounds).
    void PlayOneShot(const std::string& clip, float volume = 1.0f);
    /// How many sounds have started so far: comparing two readings tells whether a call played any.
    std::uint64_t startCount() const { return starts_; }

    /// The start of a frame: what was started and stopped up to the end of the last frame has been taken
    /// by the front end or is past use (a headless run takes nothing), so it goes; what arrived between
    /// frames (a script's call) stays for this frame. The lists keep their room.
    void NewFrame();
    /// The end of a frame: what is listed now is what the front end may take.
    void EndFrame() { offeredStarts_ = started_.size(), offeredStops_ = stopped_.size(); }
    /// Ends sounds whose clip is over. Real time: sounds do not stop when the game pauses.
    void Update();
    /// Clip lengths come from the sound manifest; unknown clips last one second.
    void SetClipLength(const std::string& clip, double seconds);
    double ClipLength(const std::string& clip) const;

    /// What started since the last call, for the front end to mix.
    struct Started {
        std::string clip;
        float volume;  ///< after the listener's and its channel's volume
        bool loop;
        std::uint32_t objectIndex;
        float own = 1;  ///< the source's own volume (0 when muted), which later volume changes scale
        bool music = false;
    };
    /// The volume a source of that channel plays at now, on top of its own.
    float Gain(bool music) const;
    std::vector<Started> TakeStarted();
    std::vector<std::uint32_t> TakeStopped();

  private:
    World& world_;
    const Clock& clock_;
    std::vector<std::pair<std::string, double>> lengths_;
    std::vector<Started> started_;
    std::vector<std::uint32_t> stopped_;
    std::vector<ObjectId> playing_;
    std::uint64_t starts_ = 0;
    std::size_t offeredStarts_ = 0, offeredStops_ = 0;
};

class Particles {
  public:
    Particles(World& world, const Clock& clock) : world_(world), clock_(clock) {}
    void Play(Object& o);
    void Stop(Object& o);
    bool IsPlaying(const Object& o) const;
    /// Advances bursts in game time; one-shot bursts end after their duration.
    void Update();

  private:
    World& world_;
    const Clock& clock_;
    std::vector<ObjectId> playing_;
};

}  // namespace cc
