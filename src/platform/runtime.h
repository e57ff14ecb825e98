#pragma once
// The runtime: one world, its clock and the systems that run in the fixed frame order (docs/frame.md).
// Game code reaches it through Runtime::Current(); the headless driver and the desktop front end own it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/random.h"
#include "platform/scene/world.h"
#include "platform/services/ads.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace cc {

class Input;
class Physics;
class Motion;
class SceneManager;
class Audio;
class Particles;
class Registry;
struct Services;

/// Adds the components the runtime itself provides (animator, tweens, path tweens, the test probe).
/// The runtime's constructor calls it; code that builds a world without a runtime calls it first.
/// Calling it again does nothing.
void RegisterRuntimeComponents(Registry& registry);

struct RuntimeConfig {
    std::string root = ".";  ///< folder holding scenes/ and assets/
    std::uint64_t seed = 1;  ///< seeds the one random generator
    std::string dataDir;     ///< key store folder; empty: in memory
    bool headless = true;
    AdSettings ads;  ///< store and privacy addresses, consent and rating for the advert service
};

class Runtime {
  public:
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The running game's runtime, or nullptr between runs.
    static Runtime* Current();

    /// One frame of `realTicks` real time, in the order of docs/frame.md.
    void Step(Ticks realTicks = kFrameTicks);

    World& world() { return world_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    Motion& motion() { return *motion_; }
    SceneManager& scenes() { return *scenes_; }
    Audio& audio() { return *audio_; }
    Particles& particles() { return *particles_; }
    Services& services() { return *services_; }
    const RuntimeConfig& config() const { return config_; }

    /// Replaces the services (the desktop build puts in its own; tests may put in fakes).
    void SetServices(std::unique_ptr<Services> s);

  private:
    RuntimeConfig config_;
    World world_;
    Clock clock_;
    Scheduler scheduler_;
    Random random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Motion> motion_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<Services> services_;
    Ticks fixedCarry_ = 0;
};

}  // namespace cc
