#pragma once
// Draws a world on the GPU: pictures of the sprite manifest packed into atlas pages, text baked into
// textures when it changes, masks in the stencil buffer, fills in the shader. One instance per GL context
// (the window's, or the off-screen one of screenshots). Internal to the front end.
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/gl_batch.h"
#include "platform/sdl/manifest.h"
#include "platform/sdl/raster.h"
#include "platform/units.h"

namespace cc {
class Object;
struct Affine;
}  // namespace cc

namespace cc::draw {

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Prepares the shader and buffers in the current GL context (`es`: OpenGL ES, else desktop GL core).
    bool Init(bool es, std::string& error);
    /// Draws the whole frame into `target`.
    void Draw(const World& world, const gl::Target& target, const AdOverlay* ads);
    /// Frees pictures and text the last frame did not use; atlas pages left mostly empty are emptied.
    void ReleaseUnused();
    /// Pictures and texts held (for ReleaseUnused checks).
    std::size_t cachedTextures() const { return pictures_.size() + texts_.size(); }
    gl::Batch& batch() { return batch_; }
    /// Atlas pages and dedicated textures in use.
    int textures() const { return batch_.liveTextures(); }

  private:
    /// A picture in a texture: an atlas page's rectangle, or a texture of its own (text, huge drawings).
    struct Picture {
        gl::TextureId texture;
        int page = -1;                         ///< index into pages_, -1 for a texture of its own
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  ///< texture coordinates of the whole image, padding included
        int width = 0, height = 0, pad = 0;    ///< pixels; pad is the margin around the drawing's own box
        const art::Drawing* drawing = nullptr;
        Vec2 size{1, 1};  ///< units, for sprites
        Vec2 anchor{0.5f, 0.5f};
        float pixelsPerUnit = kPixelsPerUnit;
        std::uint64_t lastFrame = 0;
    };
    struct Page {
        gl::TextureId texture;
        ShelfPacker packer;
        long liveArea = 0;
    };
    struct TextPicture {
        Picture picture;
        std::string text;
        int pixels = 0, wrap = 0, align = 0;
    };
    /// The content rectangle of a drawing in reference pixels: its top left corner and its two edges.
    struct Frame {
        Vec2 origin, u, v;
    };
    struct Item {
        int group, order, walk;
        const Object* object;
        bool text;
        bool pixels = false;
    };
    /// The texture of an object's PixelImage, uploaded again when its version moves on.
    struct PixelTexture {
        Picture picture;
        std::uint64_t version = 0;
    };
    struct Mask {
        Frame frame;
        bool round;
    };

    /// The picture of a sprite name, made at RasterScale, or made again at `pixelsPerUnit` when above 0.
    Picture* SpritePicture(const std::string& name, float pixelsPerUnit = 0);
    /// The same picture, made again larger when it is drawn at `drawnPixels` (its whole width and height in
    /// target pixels) a quarter or more beyond what it was made at, so it stays crisp.
    Picture* Sharpen(const std::string& name, Picture* p, Vec2 drawnPixels);
    Picture* Synthetic(const std::string& key, const art::Drawing& d);
    Picture* Place(const std::string& key, const art::RgbaImage& img);
    bool PlaceInPage(const art::RgbaImage& img, Picture& p);
    bool OwnTexture(const art::RgbaImage& img, Picture& p);
    void ForgetPicture(const Picture& p);
    Picture* TextPictureFor(const std::string& text, int pixelSize, int wrapPixels, int align);
    bool Glyph(const std::string& name, art::Layer::Kind kind, int pixelHeight, art::RgbaImage& out);
    TTF_Font* TextFont(int pixelSize);
    Picture* White();

    Frame FrameOf(const Affine& m, Vec2 min, Vec2 max) const;
    /// A piece of a picture: `s`/`t` in the frame's 0..1 square (beyond it for padding), texture rectangle.
    void Emit(const Picture& p, const Frame& f, float s0, float t0, float s1, float t1, float tu0, float tv0,
              float tu1, float tv1, Color tint, gl::Cut cut, int origin, float amount, gl::Stencil stencil);
    /// The whole picture over the frame, its padding scaled along (or left out).
    void DrawWhole(const Picture& p, const Frame& f, Color tint, bool includePad, gl::Stencil stencil,
                   gl::Cut cut = gl::Cut::None, int origin = 0, float amount = 1);
    /// A nine-sliced picture: corners keep their size (`localPerUnit` local units per drawing unit).
    void DrawSliced(const Picture& p, const Frame& f, Vec2 localSize, float localPerUnit, Color tint,
                    gl::Stencil stencil, gl::Cut cut, int origin, float amount);

    void Collect(const World& world, const Object& o, bool underCanvas);
    void WriteMasks();
    static Frame LiftShadow(Frame f);
    static Color LiftShadowTint(const Object& o, Color own);
    void DrawSprite(const Object& o);
    void DrawImage(const Object& o);
    void DrawText(const Object& o, bool underCanvas);
    void DrawParticles(const Object& o);
    void DrawPixels(const Object& o);
    void DrawCanvasTree(const World& world, const Object& o);
    void DrawAds(const AdOverlay& ads);
    void FillRect(float x, float y, float w, float h, Color c);                 // reference pixels
    void DrawLabel(const std::string& text, float size, Vec2 center, Color c);  // reference pixels
    bool Warn(const std::string& key, const std::string& message);

    gl::Batch batch_;
    bool ready_ = false;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<std::uint64_t, TextPicture> texts_;
    std::unordered_map<cc::ObjectId, PixelTexture> pixelTextures_;
    std::vector<Page> pages_;
    int pageSize_ = 2048;
    std::unordered_map<std::string, bool> warned_;
    /// Keys of each particle effect's pictures, made once so a frame builds no strings.
    std::unordered_map<const art::ParticleStyle*, std::vector<std::string>> particleKeys_;
    std::uint64_t manifestGeneration_ = 0;
    TTF_Font* textFont_ = nullptr;
    TTF_Font* emojiFont_ = nullptr;
    int textFontSize_ = 0;
    bool ttf_ = false;
    float scale_ = 1;  ///< target pixels per reference pixel
    std::uint64_t frame_ = 0;
    std::vector<Item> items_;
    std::vector<Item> canvases_;
    std::vector<Mask> masks_;
    std::vector<std::uint8_t> scratch_;
    art::RgbaImage textImage_;
    int walk_ = 0;
    double particleTime_ = 0;
};

}  // namespace cc::draw
