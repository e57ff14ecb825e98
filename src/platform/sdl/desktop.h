#pragma once
// The desktop front end: a window that shows the world, the mouse (or a touch screen) as the single
// finger, Escape as the back key, sound through the mixer, and screenshots drawn off-screen by the same GPU
// renderer.
//
//   cc::LoadAssets(root + "/assets", error);             // manifests first: drawing and sounds use them
//   cc::DesktopFrontEnd fe;
//   if (!fe.Open({})) return 1;
//   while (fe.Pump(runtime.input())) {                    // false once the window is closed
//       runtime.Step();
//       fe.PlayAudio(runtime.audio());
//       fe.Draw(runtime.world());
//       fe.Present();
//   }
//
// Nothing here names an SDL type; only src/platform/sdl/*.cpp include SDL.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cc {

class World;
class Input;
class Audio;
struct AdScreen;

struct DesktopOptions {
    std::string title = "Cradle Care";
    int width = 1280;  ///< window size in screen pixels; the picture keeps 16:9 inside it
    int height = 720;
    bool fullscreen = false;
    bool audio = true;   ///< false opens no audio device (a silent window, as the window test uses)
    bool window = true;  ///< false opens only the audio device (sound without a display)
    bool vsync = true;
    bool hidden = false;  ///< a window that is never shown (tests)
};

/// What the simulated advert network shows, drawn over the scene. All fields default to nothing shown.
struct AdOverlay {
    bool interstitial = false;        ///< a full-screen card
    std::string interstitialLabel;    ///< the placement, printed small on the card
    float interstitialRemaining = 0;  ///< seconds until it closes by itself (shown when above 0)
    bool banner = false;              ///< a strip along the bottom edge
    bool mediumRect = false;          ///< a 300 x 250 box in the lower right
    bool rewarded = false;            ///< the full-screen rewarded advert
    float rewardedRemaining = 0;      ///< seconds left to watch; 0 when watched to the end
    bool rewardedClosable = true;     ///< the close button shows (closing early pays nothing)
};

/// Where the close buttons of the overlay lie, in reference pixels (1920 x 1080, origin top left), so the
/// advert service can tell a tap on them from a tap elsewhere.
struct AdOverlayLayout {
    float closeX = 1800, closeY = 90,
          closeRadius = 60;  ///< close button of the interstitial and rewarded card
};
AdOverlayLayout GetAdOverlayLayout();
/// Whether a point in reference pixels is on the overlay's close button.
bool HitsAdClose(float x, float y);
/// The overlay for what the simulated advert network shows; `interstitialSeconds` is how long its card
/// stays up (AdSettings::interstitialLength).
AdOverlay OverlayFor(const AdScreen& screen, double interstitialSeconds);

// Manifests ------------------------------------------------------------------------------------------

/// Loads sprites.json, sounds.json and ui.json from `assetsDir` (normally <root>/assets), replacing what
/// was loaded before. False with a message naming the file and entry when one is missing or malformed;
/// the previous manifests then stay in force.
bool LoadAssets(const std::string& assetsDir, std::string& error);
/// Every drawing name of the sprite manifest, sorted (families expanded), with its size in units.
std::vector<std::pair<std::string, std::pair<float, float>>> SpriteSizes();

/// A drawing's anchor (fractions of its size from the bottom left); the centre for an unknown name.
Vec2 SpriteAnchor(std::string_view name);

/// Pictures of the art set that drawings of the manifest name and the baked art lacks ("ui/home: house").
std::vector<std::string> MissingArt();
/// Folder of the baked art in force (empty when none was found).
const std::string& BakedArtDir();

/// Folder of the manifests in force; empty before a successful LoadAssets.
const std::string& AssetsDir();

/// Whether a resource name resolves: kind "sprite" (the sprite manifest or a PNG beside it), "sound"
/// (the sound manifest) or "particles" (the particle effects of ui.json). This is the validator's check.
bool ResourceKnown(std::string_view kind, std::string_view name);

/// Every clip of the sound manifest with its length in seconds, for Audio::SetClipLength.
std::vector<std::pair<std::string, double>> SoundClipLengths();
/// Tells the audio model the length of every clip of the sound manifest.
void ApplySoundLengths(Audio& audio);

// The window --------------------------------------------------------------------------------------------

class DesktopFrontEnd {
  public:
    DesktopFrontEnd();
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    /// Opens the window (and the audio device unless options.audio is false). False with lastError().
    bool Open(const DesktopOptions& options);
    bool isOpen() const;
    /// Takes the window's events: finger down / move / up and the back key go to `input` in reference
    /// pixels through the letterbox; F11 toggles full screen. False once the window has been closed.
    bool Pump(Input& input);
    /// Draws the world (and the advert overlay, when given) into the back buffer.
    void Draw(const World& world, const AdOverlay* ads = nullptr);
    /// Shows what Draw drew.
    void Present();
    /// Starts and stops sounds as the audio model says; the listener volume scales everything (0 is silence)
    /// and the sound and music volumes their channels, also for sounds already playing.
    void PlayAudio(Audio& audio);
    /// Drops cached textures and sounds that no live object used in the last drawn frame.
    void ReleaseUnused();
    /// Saves the last drawn frame of the window as a PNG (what a person sees, bars included).
    bool SaveWindowPng(const std::string& path, std::string& error);

    /// Puts a left click (press and release) at a window point into the window's own event queue, as a
    /// person's click arrives; the next Pump delivers it. For tests and the demo's visible taps.
    void PushMouseClick(float windowX, float windowY);
    void ToggleFullscreen();
    bool fullscreen() const;
    /// Window size in screen pixels.
    int width() const;
    int height() const;
    /// Window pixels to reference pixels through the letterbox (points in the bars clamp to the edge).
    float ToReferenceX(float windowX) const;
    float ToReferenceY(float windowY) const;
    const std::string& lastError() const;
    /// Number of textures the drawing cache holds (for ReleaseUnused checks).
    std::size_t cachedTextures() const;

  private:
    bool OpenAudio(const DesktopOptions& options);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Renders the world's current frame off-screen on the GPU (llvmpipe without one) into a `width` x `height`
/// PNG (16:9: 1920 x 1080 or 1280 x 720), with or without a display, and with the advert overlay when given.
/// Missing folders of `path` are made. False with a message when the file cannot be written.
bool RenderScenePng(const World& world, const std::string& path, std::string& error, int width = 1920,
                    int height = 1080, const AdOverlay* ads = nullptr);

/// Draws the world's current frame off-screen at `width` x `height` and waits until the GPU has finished
/// it, without writing anything: for benchmarks and tools. False with a message when there is no GL.
bool DrawOffscreenFrame(const World& world, int width, int height, std::string& error,
                        const AdOverlay* ads = nullptr);

}  // namespace cc
