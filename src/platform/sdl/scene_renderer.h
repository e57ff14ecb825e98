#pragma once
// Draws a world with an SDL renderer: the window's, or a software renderer on a surface for screenshots.
// Internal to the front end.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/desktop.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/manifest.h"
#include "platform/sdl/raster.h"

namespace cc {
class Object;
struct Affine;
}  // namespace cc

namespace cc::draw {

class SceneRenderer {
  public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the whole frame into an output of `width` x `height` pixels.
    void Draw(const World& world, int width, int height, const AdOverlay* ads);
    /// Frees textures the last frame did not use.
    void ReleaseUnused();
    std::size_t cachedTextures() const { return textures_.size(); }

  private:
    struct Texture {
        SDL_Texture* tex = nullptr;
        int width = 0, height = 0, pad = 0;
        const art::Drawing* drawing = nullptr;  ///< null for text, glyphs and the missing marker
        Vec2 size{1, 1};                        ///< units, for sprites
        Vec2 anchor{0.5f, 0.5f};
        std::uint64_t lastFrame = 0;
    };
    /// The quad an image covers in window pixels: origin at the texture's top left corner of its content,
    /// u and v spanning the content's width and height.
    struct Quad {
        Vec2 origin, u, v;
    };

    Texture* SpriteTexture(const std::string& name);
    Texture* MakeTexture(const std::string& key, const art::RgbaImage& img);
    Texture* TextTexture(const std::string& text, int pixelSize, int wrapPixels, int align);
    Texture* Synthetic(const std::string& key, const art::Drawing& d);
    bool Glyph(const std::string& utf8, bool emoji, int pixelHeight, art::RgbaImage& out);
    TTF_Font* TextFont(int pixelSize);

    Vec2 ToWindow(const Affine& m, Vec2 local) const;
    Quad QuadOf(const Affine& m, Vec2 min, Vec2 max) const;
    /// Draws convex pieces (in 0..1 of the quad's content) of a texture, tinted.
    void DrawPieces(const Texture& t, const Quad& q, const std::vector<Polygon>& pieces, Color tint);
    void DrawWhole(const Texture& t, const Quad& q, Color tint, bool includePad = true);

    void CollectMasks(const World& world);
    std::vector<Polygon> MasksIn(const Quad& q) const;
    void DrawSprite(const Object& o);
    void DrawImage(const Object& o);
    void DrawText(const Object& o, bool underCanvas);
    void DrawParticles(const Object& o);
    void DrawCanvasTree(const World& world, const Object& o);
    void DrawAds(const AdOverlay& ads);
    void FillRect(float x, float y, float w, float h, Color c);                 // reference pixels
    void DrawLabel(const std::string& text, float size, Vec2 center, Color c);  // reference pixels

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_map<std::string, bool> warned_;
    TTF_Font* textFont_ = nullptr;
    TTF_Font* emojiFont_ = nullptr;
    int textFontSize_ = 0;
    bool ttf_ = false;
    Letterbox box_;
    std::uint64_t frame_ = 0;
    std::vector<Polygon> masks_;  // window pixels
    double particleTime_ = 0;
};

/// The 16:9 picture rectangle of an output, in its pixels.
SDL_Rect PictureRect(int width, int height);

}  // namespace cc::draw
