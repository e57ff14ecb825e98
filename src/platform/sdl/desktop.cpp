/*
 * Connects the world, input and audio models to an SDL window, a GL renderer and the mixer, and
 * writes screenshots with or without that window. LoadAssets fills the shared manifests and baked
 * pictures that drawing and sounds read, so it comes first. In each frame Pump turns events into
 * input, PlayAudio moves starts and stops onto mixer channels, Draw renders into an off-screen
 * target and Present copies that to the window. A Drawer joins one GL context to its renderer;
 * RenderScenePng borrows the window's Drawer while one is open and otherwise uses a headless one
 * kept for the process.
 */
#include "platform/sdl/desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/paint/line_art.h"
#include "platform/paint/pixel_texture.h"
#include "platform/scene/world.h"
#include "platform/sdl/baked.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/manifest.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/raster.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/services/ads.h"

namespace cc {
namespace {

// Folder of the last successful LoadAssets, empty until then.
std::string& LoadedDir() {
    static std::string dir;
    return dir;
}

/// A GL context with its renderer and an off-screen target: the window's, or the one screenshots use when
/// there is no window. The renderer's GL objects go before the context.
struct Drawer {
    std::unique_ptr<gl::Device> device;
    std::unique_ptr<draw::SceneRenderer> scene;
    gl::Target target;      ///< what the window shows, or the last screenshot
    gl::Target screenshot;  ///< screenshots taken while a window is open
    // Read-back pixels and the PNG writer's work buffer, kept between screenshots so their memory
    // can be reused.
    std::vector<std::uint8_t> pixels, pngWork;

    // Takes over `d`, which must not be null. When the renderer cannot start, Stop drops the
    // context too, so afterwards device and scene are either both set or both null; callers test
    // just one of them.
    bool Start(std::unique_ptr<gl::Device> d, std::string& error) {
        device = std::move(d);
        scene = std::make_unique<draw::SceneRenderer>();
        if (scene->Init(device->es(), error)) return true;
        Stop();
        return false;
    }
    // The context is made current first because freeing GL objects needs it, and the device goes
    // last. For the window's drawer this runs twice, from ~Impl and from the destructor; the
    // second time the device is already null.
    void Stop() {
        if (device) device->MakeCurrent();
        target.Free();
        screenshot.Free();
        scene.reset();
        device.reset();
    }
    ~Drawer() { Stop(); }

    /// Draws a frame into `into` (made at `width` x `height`) and writes it as a PNG.
    bool Shot(gl::Target& into, const World& world, const std::string& path, std::string& error, int width,
              int height, const AdOverlay* ads) {
        // A window's context and the headless one can exist side by side, so the right one is
        // chosen before any GL work.
        if (!device->MakeCurrent()) {
            error = "screenshot: the GL context cannot be made current";
            return false;
        }
        if (!into.Ensure(width, height, error)) return false;
        scene->Draw(world, into, ads);
        if (!scene->batch().Read(into, pixels)) {
            error = "screenshot: the picture cannot be read back";
            return false;
        }
        return art::WriteOpaquePng(path, pixels.data(), width, height, pngWork, error);
    }
};

/// The off-screen drawer of screenshots taken without a window: made on first use and kept for the process.
/// It is never torn down: unloading the GL driver at exit gains nothing and leaves its memory unaccounted
/// for.
Drawer* HeadlessDrawer(std::string& error) {
    static Drawer& headless = *new Drawer;
    // Remembers the first failure. Once it is set, later calls return the same message and do not
    // try to create a context again.
    static std::string unavailable;
    if (!headless.device && unavailable.empty()) {
        std::string why;
        auto device = gl::Device::Headless(why);
        // A failed Start leaves the device null. The fallback text matters: an empty message would
        // look like "not tried yet" on the next call.
        if (!device || !headless.Start(std::move(device), why)) unavailable = why.empty() ? "no OpenGL" : why;
    }
    if (headless.device) return &headless;
    error = "screenshot: cannot draw off-screen: " + unavailable;
    return nullptr;
}

/// The window's drawer while a window is open: screenshots then share its context and its pictures.
Drawer*& WindowDrawer() {
    // Points into an open front end and owns nothing. Open sets it once the drawer has started and
    // ~Impl clears it, which is why it is returned by reference.
    static Drawer* d = nullptr;
    return d;
}

/// A drawing of the manifest fitted and centred into width x height pixels (straight RGBA, clear around).
bool DrawFitted(const std::string& name, int width, int height, const art::GlyphSource& glyphs,
                std::vector<std::uint8_t>& rgba) {
    const art::Drawing* d = art::Current().FindSprite(name);
    // Written as !(x > 0) so that a NaN size is refused as well as zero and negative ones, before
    // the divisions below.
    if (!d || width <= 0 || height <= 0 || !(d->size.x > 0) || !(d->size.y > 0)) return false;
    // The smaller ratio makes both sides fit. A 4 x 2 unit drawing in 100 x 100 pixels gets
    // min(25, 50) = 25 pixels per unit, so about 100 x 50, with 25 clear rows above and below.
    float ppu = std::min(static_cast<float>(width) / d->size.x, static_cast<float>(height) / d->size.y);
    art::RgbaImage img = art::Rasterise(*d, glyphs, nullptr, ppu);
    if (img.width <= 0 || img.height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    const int ox = (width - img.width) / 2, oy = (height - img.height) / 2;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int tx = x + ox, ty = y + oy;
            // The raster can be a little larger than the space. At 101 pixels in 100 the offset is
            // 0 and the column at x = 100 is dropped here, before it could write outside the
            // buffer.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            std::copy_n(img.At(x, y), 4, &rgba[(static_cast<std::size_t>(ty) * width + tx) * 4]);
        }
    return true;
}

/// The painting canvas's outlines: a drawing of the manifest, fitted and centred, its alpha as the lines.
bool DrawLineArt(const std::string& name, int width, int height, std::vector<std::uint8_t>& alpha) {
    // Outlines are our own shapes: no glyphs to draw.
    std::vector<std::uint8_t> rgba;
    if (!DrawFitted(
            name, width, height,
            [](const std::string&, art::Layer::Kind, int, art::RgbaImage&) { return false; }, rgba))
        return false;
    alpha.resize(rgba.size() / 4);
    // Alpha is the fourth byte of each pixel; the colour is dropped.
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    return true;
}

/// Layers a sprite's pixels can show without a font: pictures of the art set and other drawings.
bool CpuGlyph(const std::string& name, art::Layer::Kind kind, int pixelHeight, art::RgbaImage& out) {
    // The picture comes at its baked size, so `pixelHeight` plays no part here. The error text is
    // dropped and the caller just learns that there is nothing to draw.
    if (kind == art::Layer::Kind::Picture) {
        std::string error;
        return art::Baked().Get(name, out, error);
    }
    // Passes itself on as the glyph source, so pictures and drawings inside a nested drawing are
    // resolved the same way. Other kinds of layer return false.
    return kind == art::Layer::Kind::Drawing && art::RasteriseNested(name, pixelHeight, CpuGlyph, out);
}

/// A sprite's own pixels for a writable copy: the drawing fitted and centred, straight RGBA.
bool DrawSpritePixels(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) {
    return DrawFitted(name, width, height, CpuGlyph, rgba);
}

}  // namespace

// Loads into a local object first, so a failure leaves the manifests in force untouched. Missing
// baked art is only a warning and the result is still true.
bool LoadAssets(const std::string& assetsDir, std::string& error) {
    art::Manifests m;
    if (!m.Load(assetsDir, error)) return false;
    art::Current() = std::move(m);
    art::BumpGeneration();
    // The name test and both drawing functions look in art::Current() when they are called, so
    // they follow a later reload.
    paint::SetLineArtSource(
        {[](std::string_view name) { return art::Current().FindSprite(name) != nullptr; }, DrawLineArt});
    paint::SetSpritePixelSource({DrawSpritePixels});
    LoadedDir() = assetsDir;
    // The baked art: named by CRADLECARE_ART_DIR, beside the manifests once installed, or in the build tree.
    std::vector<std::string> places;
    // An empty variable counts as unset. The order of `places` is the order of preference: the
    // first folder that loads wins.
    if (const char* env = std::getenv("CRADLECARE_ART_DIR"); env && *env) places.push_back(env);
    places.push_back(assetsDir + "/art");
#ifdef CC_BAKED_ART_DIR
    places.push_back(CC_BAKED_ART_DIR);
#endif
    // Cleared before the search, so pictures from an earlier load cannot stay in use when no
    // folder has any.
    art::Baked() = art::BakedPictures{};
    std::string why;
    // Folders without an index are passed over silently. One with a malformed index leaves its
    // message in `why` and the search goes on; the warning below shows that message, or the last
    // folder tried if there is none.
    for (const std::string& dir : places)
        if (std::filesystem::exists(dir + "/fluent.json") && art::Baked().Load(dir, why)) break;
    if (art::Baked().size() == 0 && !art::PicturesUsed(art::Current()).empty())
        LogWarning("art: the baked pictures of the art set were not found (" +
                   (why.empty() ? places.back() : why) +
                   "); drawings show without them. Build the project to bake them.");
    return true;
}

std::vector<std::pair<std::string, std::pair<float, float>>> SpriteSizes() {
    std::vector<std::pair<std::string, std::pair<float, float>>> out;
    for (const auto& [name, d] : art::Current().sprites()) out.push_back({name, {d.size.x, d.size.y}});
    return out;
}

Vec2 SpriteAnchor(std::string_view name) {
    const art::Drawing* d = art::Current().FindSprite(name);
    return d ? d->anchor : Vec2{0.5f, 0.5f};
}

std::vector<std::string> MissingArt() {
    return art::MissingPictures(art::Current(), art::Baked());
}

const std::string& BakedArtDir() {
    return art::Baked().dir();
}

const std::string& AssetsDir() {
    return LoadedDir();
}

bool ResourceKnown(std::string_view kind, std::string_view name) {
    return art::Current().Known(kind, name);
}

std::vector<std::pair<std::string, double>> SoundClipLengths() {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [name, s] : art::Current().sounds()) out.emplace_back(name, s.length);
    return out;
}

void ApplySoundLengths(Audio& audio) {
    for (const auto& [name, len] : SoundClipLengths()) audio.SetClipLength(name, len);
}

bool HitsAdClose(float x, float y) {
    AdOverlayLayout l = GetAdOverlayLayout();
    float dx = x - l.closeX, dy = y - l.closeY;
    // Compares squares, so no root is needed, and the rim counts as a hit. With the centre at
    // (1800, 90) and radius 60, the point (1836, 138) gives 36² + 48² = 3600 = 60², which is on
    // the button.
    return dx * dx + dy * dy <= l.closeRadius * l.closeRadius;
}

AdOverlay OverlayFor(const AdScreen& s, double interstitialSeconds) {
    AdOverlay o;
    o.interstitial = s.interstitialShowing;
    // Held at 0 once the time is up: a 5 second card shown for 6.5 seconds has 0 left, not -1.5.
    o.interstitialRemaining =
        static_cast<float>(std::max(0.0, interstitialSeconds - s.interstitialShownFor.value));
    o.interstitialLabel = s.interstitialShowing ? s.placement : std::string();
    o.rewarded = s.rewardedShowing;
    o.rewardedRemaining = static_cast<float>(std::max(0.0, s.rewardedLength.value - s.rewardedElapsed.value));
    o.rewardedClosable = true;
    o.banner = s.bannerVisible;
    o.mediumRect = s.mediumRectVisible;
    return o;
}

bool RenderScenePng(const World& world, const std::string& path, std::string& error, int width, int height,
                    const AdOverlay* ads) {
    // Both limits are themselves allowed. The test runs before the lock and before any GL object
    // is made.
    if (width < 16 || height < 9 || width > 7680 || height > 4320) {
        error =
            "screenshot: size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    static std::mutex lock;  // one screenshot at a time: the renderer and its pictures are shared
    std::lock_guard<std::mutex> guard(lock);
    // Uses the window drawer's separate screenshot target, so the frame that Present and
    // SaveWindowPng read is not overwritten.
    if (Drawer* window = WindowDrawer())
        return window->Shot(window->screenshot, world, path, error, width, height, ads);
    Drawer* headless = HeadlessDrawer(error);
    if (!headless) return false;
    bool ok = headless->Shot(headless->target, world, path, error, width, height, ads);
    // Trims the renderer's cache after each headless shot; with a window open, that is left to
    // DesktopFrontEnd::ReleaseUnused.
    headless->scene->ReleaseUnused();
    return ok;
}

// Uses the headless drawer even while a window is open, and the same target as headless
// screenshots.
bool DrawOffscreenFrame(const World& world, int width, int height, std::string& error, const AdOverlay* ads) {
    Drawer* d = HeadlessDrawer(error);
    if (!d || !d->device->MakeCurrent() || !d->target.Ensure(width, height, error)) return false;
    d->scene->Draw(world, d->target, ads);
    glFinish();  // the frame is drawn when the driver says so, not when the calls are queued
    return true;
}

// The window ------------------------------------------------------------------------------------------------

struct DesktopFrontEnd::Impl {
    SDL_Window* window = nullptr;
    Drawer drawer;
    // These record what this object has started, so the destructor undoes that and nothing else.
    bool videoInit = false, audioOpen = false, fullscreen = false;
    // At most one of mouseDown and fingerDown is set: each kind of press is ignored while the
    // other is held, which keeps the game to a single finger.
    bool mouseDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    // Text for lastError. It is also set when only the sound device fails, although Open then
    // still succeeds for a window.
    std::string error;
    // Size of the drawable in pixels, not in window points. Open, Pump and Draw refresh it.
    int outW = 1280, outH = 720;

    struct Voice {
        std::uint32_t object = 0;  // object index; 0 for one-shots
        float volume = 1;          // the source's own volume, before the listener's and the channel's
        bool music = false;
    };
    // Owns the loaded sounds. A null entry means the clip could not be loaded, so it is not tried
    // again on every play.
    std::map<std::string, Mix_Chunk*> chunks;
    // An entry stays after its sound has ended, so an object number here counts only while
    // Mix_Playing says the channel is active.
    std::vector<Voice> voices;  // by channel
    // Clip names already reported as unknown, plus "@target" for a failed render target in Draw.
    std::map<std::string, bool> warned;
    float soundGain = 1, musicGain = 1;  // listener x channel volume, as last applied

    ~Impl() {
        // The shared pointer is cleared first, so no later screenshot can reach this drawer. The
        // GL objects then go while the window they belong to still exists.
        if (WindowDrawer() == &drawer) WindowDrawer() = nullptr;
        drawer.Stop();
        if (audioOpen) {
            // Channels are stopped before the chunks they read are freed, and the chunks go before
            // the mixer closes.
            Mix_HaltChannel(-1);
            for (auto& [n, c] : chunks)
                if (c) Mix_FreeChunk(c);
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (window) SDL_DestroyWindow(window);
        if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL keeps a D-Bus connection until SDL_Quit; end it when nothing else of SDL is in use.
        if ((videoInit || audioOpen) && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    // Returns the clip's sound, loading it on first use, or null when it is unknown or cannot be
    // read. The chunk stays owned by the map, and ReleaseUnused may free it.
    Mix_Chunk* Chunk(const std::string& clip) {
        auto it = chunks.find(clip);
        if (it != chunks.end()) return it->second;
        const art::Sound* s = art::Current().FindSound(clip);
        Mix_Chunk* c = nullptr;
        if (s) {
            std::string file = art::Current().dir() + "/" + s->file;
            c = Mix_LoadWAV(file.c_str());
            if (!c) LogWarning("sound: cannot play " + file + ": " + Mix_GetError());
        } else if (!warned[clip]) {
            LogWarning("sound: clip '" + clip + "' is not in assets/sounds.json");
            warned[clip] = true;
        }
        chunks[clip] = c;
        return c;
    }

    // Sets a channel's mixer volume from its own volume times the sound or music gain, held within
    // 0 to 1. Volume 0.5 at gain 0.5 is 0.25, or 32 of the mixer's 128 steps. `channel` must be a
    // valid index into voices.
    void Refresh(int channel) {
        Mix_Volume(channel,
                   static_cast<int>(std::lround(
                       std::clamp(voices[channel].volume * (voices[channel].music ? musicGain : soundGain),
                                  0.0f, 1.0f) *
                       MIX_MAX_VOLUME)));
    }
};

DesktopFrontEnd::DesktopFrontEnd() : impl_(std::make_unique<Impl>()) {}
DesktopFrontEnd::~DesktopFrontEnd() = default;

bool DesktopFrontEnd::Open(const DesktopOptions& o) {
    Impl& m = *impl_;
    // A second call on an open front end changes nothing and ignores its options.
    if (m.window || m.audioOpen) return true;
    if (!o.window) return OpenAudio(o);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches, not also as a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m.error = std::string("window: no display: ") + SDL_GetError();
        return false;
    }
    m.videoInit = true;
    // The picture is drawn off-screen and copied in, so the window needs no depth; masks need a stencil.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(o.width, 160), std::max(o.height, 90), flags);
    if (!m.window) {
        m.error = std::string("window: cannot open: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m.window, 320, 180);
    m.fullscreen = o.fullscreen;
    auto device = gl::Device::ForWindow(m.window, o.vsync, m.error);
    if (!device) return false;
    std::string error;
    if (!m.drawer.Start(std::move(device), error)) {
        m.error = "window: " + error;
        return false;
    }
    // Sets the size before the first Pump, so width() and the reference conversions are right at
    // once. The drawer is published only now that it can draw.
    SDL_GL_GetDrawableSize(m.window, &m.outW, &m.outH);
    WindowDrawer() = &m.drawer;
    return OpenAudio(o);
}

bool DesktopFrontEnd::OpenAudio(const DesktopOptions& o) {
    Impl& m = *impl_;
    if (o.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
            Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            Mix_Init(MIX_INIT_OGG);
            m.audioOpen = true;
            // One voice for each mixer channel, so a channel number can index voices directly.
            Mix_AllocateChannels(32);
            m.voices.assign(32, {});
        } else {
            // No sound card is no reason to stop the game: play on in silence.
            m.error = std::string("sound: no audio device, playing silently: ") + Mix_GetError();
            LogWarning(m.error);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    // With a window, sound is optional. Without one the audio device is all there is to open, so
    // its absence makes Open fail.
    return o.window || m.audioOpen;
}

bool DesktopFrontEnd::isOpen() const {
    return impl_->window != nullptr || impl_->audioOpen;
}

void DesktopFrontEnd::ToggleFullscreen() {
    Impl& m = *impl_;
    if (!m.window) return;
    m.fullscreen = !m.fullscreen;
    SDL_SetWindowFullscreen(m.window, m.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool DesktopFrontEnd::fullscreen() const {
    return impl_->fullscreen;
}
int DesktopFrontEnd::width() const {
    return impl_->outW;
}
int DesktopFrontEnd::height() const {
    return impl_->outH;
}
const std::string& DesktopFrontEnd::lastError() const {
    return impl_->error;
}
std::size_t DesktopFrontEnd::cachedTextures() const {
    return impl_->drawer.scene ? impl_->drawer.scene->cachedTextures() : 0;
}

// Takes drawable pixels at the last known size. The axes are mapped separately, so the other
// coordinate is just filled with 0.
float DesktopFrontEnd::ToReferenceX(float x) const {
    return draw::Letterbox::Fit(impl_->outW, impl_->outH).ToReference({x, 0}).x;
}
float DesktopFrontEnd::ToReferenceY(float y) const {
    return draw::Letterbox::Fit(impl_->outW, impl_->outH).ToReference({0, y}).y;
}

bool DesktopFrontEnd::Pump(Input& input) {
    Impl& m = *impl_;
    // Without a window there are no events to take, and sound alone keeps the loop going.
    if (!m.window) return m.audioOpen;
    bool open = true;
    // Window coordinates of mouse events are in points; the renderer's output may have more pixels (HiDPI).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m.window, &ww, &wh);
    SDL_GL_GetDrawableSize(m.window, &m.outW, &m.outH);
    // With a window 1280 points wide and a drawable of 2560 pixels, kx is 2 and a click at x = 100
    // lands on pixel 200. The max avoids dividing by zero.
    float kx = static_cast<float>(m.outW) / static_cast<float>(std::max(ww, 1));
    float ky = static_cast<float>(m.outH) / static_cast<float>(std::max(wh, 1));
    draw::Letterbox box = draw::Letterbox::Fit(m.outW, m.outH);
    auto fromWindow = [&](float x, float y) { return box.ToReference({x * kx, y * ky}); };
    // SDL gives touch positions as fractions of the window, so they are scaled by the drawable
    // size directly, without kx and ky.
    auto fromTouch = [&](float nx, float ny) {
        return box.ToReference({nx * static_cast<float>(m.outW), ny * static_cast<float>(m.outH)});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop still empties the queue after a close request; only the return value
                // reports it.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
                // A held key repeats its key-down event. Without this, holding Escape would go
                // back many times and F11 would keep flipping the screen.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.QueueBack();
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m.fingerDown)
                    break;
                m.mouseDown = true;
                input.QueueDown(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the button is held; a finger has no hover.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !m.mouseDown) break;
                input.QueueMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m.mouseDown)
                    break;
                m.mouseDown = false;
                // QueueUp carries no position, so a last move puts the finger where the button was
                // released.
                input.QueueMove(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                input.QueueUp();
                break;
            // One finger: the first touch is the finger until it lifts; others are ignored.
            case SDL_FINGERDOWN:
                if (m.fingerDown || m.mouseDown) break;
                m.fingerDown = true;
                m.finger = e.tfinger.fingerId;
                input.QueueDown(fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (m.fingerDown && e.tfinger.fingerId == m.finger)
                    input.QueueMove(fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                // Only the tracked finger can end the touch; another one lifting changes nothing.
                if (!m.fingerDown || e.tfinger.fingerId != m.finger) break;
                m.fingerDown = false;
                input.QueueMove(fromTouch(e.tfinger.x, e.tfinger.y));
                input.QueueUp();
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopFrontEnd::PushMouseClick(float x, float y) {
    Impl& m = *impl_;
    if (!m.window) return;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(m.window);
    // Any id but SDL_TOUCH_MOUSEID will do, since Pump drops events that carry that one. The point
    // is in window coordinates, which Pump scales like a real click.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(x));
    e.button.y = static_cast<Sint32>(std::lround(y));
    SDL_PushEvent(&e);
    // The same event is sent again as the release, so both halves of the click share one position.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void DesktopFrontEnd::Draw(const World& world, const AdOverlay* ads) {
    Impl& m = *impl_;
    Drawer& d = m.drawer;
    if (!d.scene || !d.device->MakeCurrent()) return;
    SDL_GL_GetDrawableSize(m.window, &m.outW, &m.outH);
    std::string error;
    // At least 1 x 1, so a drawable of zero size still gives a valid target. A failure is logged
    // once, not in every frame, and the frame is skipped.
    if (!d.target.Ensure(std::max(m.outW, 1), std::max(m.outH, 1), error)) {
        if (!m.warned["@target"]) LogWarning(error);
        m.warned["@target"] = true;
        return;
    }
    d.scene->Draw(world, d.target, ads);
}

void DesktopFrontEnd::Present() {
    Drawer& d = impl_->drawer;
    // Before the first successful Draw there is no target to show.
    if (!d.scene || !d.target.fbo) return;
    d.scene->batch().BlitToWindow(d.target, impl_->outW, impl_->outH);
    d.device->Swap();
}

bool DesktopFrontEnd::SaveWindowPng(const std::string& path, std::string& error) {
    Drawer& d = impl_->drawer;
    if (!d.scene || !d.target.fbo) {
        error = "screenshot: the window is not open";
        return false;
    }
    d.device->MakeCurrent();
    if (!d.scene->batch().Read(d.target, d.pixels)) {
        error = "screenshot: cannot read the window";
        return false;
    }
    // Uses the target's own size, since the window may have been resized after the frame was
    // drawn.
    return art::WriteOpaquePng(path, d.pixels.data(), d.target.width, d.target.height, d.pngWork, error);
}

void DesktopFrontEnd::PlayAudio(Audio& audio) {
    Impl& m = *impl_;
    // Both lists are taken before the device check, so the model's requests are collected in
    // silent runs too.
    std::vector<Audio::Started> started = audio.TakeStarted();
    std::vector<std::uint32_t> stopped = audio.TakeStopped();
    if (!m.audioOpen) return;
    // A change of the sound switch or a grown-up's volume applies to sounds already playing.
    if (audio.Gain(false) != m.soundGain || audio.Gain(true) != m.musicGain) {
        m.soundGain = audio.Gain(false);
        m.musicGain = audio.Gain(true);
        for (int ch = 0; ch < static_cast<int>(m.voices.size()); ++ch) m.Refresh(ch);
    }
    // Object 0 stands for one-shots, which share that number, so they are never stopped through it
    // and play to their end.
    auto halt = [&](std::uint32_t object) {
        if (object == 0) return;
        for (int ch = 0; ch < static_cast<int>(m.voices.size()); ++ch)
            if (m.voices[ch].object == object && Mix_Playing(ch)) {
                Mix_HaltChannel(ch);
                m.voices[ch].object = 0;
            }
    };
    // Stops come before starts, so an object that was stopped and started again in the same frame
    // is heard.
    for (std::uint32_t o : stopped) halt(o);
    for (const Audio::Started& s : started) {
        Mix_Chunk* chunk = m.Chunk(s.clip);
        if (!chunk) continue;
        float own = s.own;
        if (const art::Sound* info = art::Current().FindSound(s.clip)) own *= info->volume;
        halt(s.objectIndex);  // playing again from the start replaces the object's own sound
        // Takes any free channel; -1 loops without end and 0 plays once. When every channel is
        // busy the result is -1 and this sound is skipped.
        int ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
        if (ch < 0 || ch >= static_cast<int>(m.voices.size())) continue;
        m.voices[ch] = {s.objectIndex, std::clamp(own, 0.0f, 1.0f), s.music};
        // A mixer channel keeps the volume of its previous sound, so it is set for each new one,
        // after the voice that Refresh reads.
        m.Refresh(ch);
    }
}

void DesktopFrontEnd::ReleaseUnused() {
    Impl& m = *impl_;
    if (m.drawer.scene) m.drawer.scene->ReleaseUnused();
    // Sounds: free the chunks no channel is playing.
    for (auto it = m.chunks.begin(); it != m.chunks.end();) {
        bool busy = false;
        // Null entries are never busy, so they are erased as well and a clip that failed to load
        // gets another try. A freed sound is loaded again by Chunk when it is next played.
        if (m.audioOpen && it->second)
            for (int ch = 0; ch < static_cast<int>(m.voices.size()); ++ch)
                busy = busy || (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second);
        if (busy) {
            ++it;
            continue;
        }
        if (it->second) Mix_FreeChunk(it->second);
        it = m.chunks.erase(it);
    }
}

}  // namespace cc
