#pragma once
// The pieces of main() that wire the runtime to the front end and check the game's data.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cc {
class DesktopFrontEnd;
class Runtime;
struct RuntimeConfig;
}  // namespace cc

namespace app {

class FrameStats;

/// Loads every scene of the build list and checks every reference, binding and resource name.
/// Prints one line a scene; returns 0 when all are sound, 1 otherwise, 2 when the build list is unusable.
int ValidateScenes(const std::string& root, std::ostream& out, std::ostream& err);

/// Draws every drawing of the sprite manifest with its name on one 3840 x 2160 contact sheet.
/// 0 when written, 2 with a message otherwise.
/// Also draws each character in each pose and mood into FILE's sibling "<name>-characters.png".
int RenderArtSheet(const std::string& root, const std::string& file);
/// Each character of assets/characters.json in each pose (rows) and mood (columns), into `file`.
int RenderCharacterSheet(const std::string& root, const std::string& file);

/// Points the runtime's resource checks and clip lengths at the asset manifests.
void ConfigureResources(cc::Runtime& runtime);

/// The driver's `screenshot` command: renders the current frame to a PNG with the software renderer.
std::function<bool(const std::string&, std::string&)> ScreenshotHook(cc::Runtime& runtime);

/// Opens the window and plays: the game from its first scene, a script, or the demo of every playthrough.
/// With `frameStats`, prints how long the frames took when it ends.
int RunWindow(const cc::RuntimeConfig& config, bool demo, const std::string& script, bool frameStats);

/// One frame of play in the window a call, at the pace of real time (events, a step, sound, drawing);
/// false once the window is closed. `stats` (may be null) counts each frame's work.
std::function<bool()> WindowFrames(cc::Runtime& rt, cc::DesktopFrontEnd& fe, FrameStats* stats);

/// Plays every playthrough headless, one fresh game each, saving a screenshot of each end into `shotsDir`.
int RunHeadlessDemo(const std::string& root, const std::string& shotsDir, std::uint64_t seed);

/// The playthrough scripts, sorted, as the demo plays them.
std::vector<std::string> PlaythroughScripts(const std::string& root);

}  // namespace app
