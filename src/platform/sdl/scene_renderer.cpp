#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL_image.h>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/sdl/png.h"

namespace cc {
AdOverlayLayout GetAdOverlayLayout() {
    return AdOverlayLayout{};
}
}  // namespace cc

namespace cc::draw {

/// Copies a surface into straight-alpha RGBA and frees it (null in, false out).
bool SurfaceToImageFree(SDL_Surface* s, art::RgbaImage& out);

namespace {

constexpr const char* kWhite = "@white";

}  // namespace
}  // namespace cc::draw

namespace cc::art {
bool ReadPicture(const std::string& path, RgbaImage& out, std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    if (!draw::SurfaceToImageFree(s, out)) {
        error = "cannot convert " + path;
        return false;
    }
    return true;
}
}  // namespace cc::art

namespace cc::draw {
namespace {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Units of the world per local unit along the object's x axis (the transform's scale).
float AxisScale(const Affine& m) {
    return std::sqrt(m.a * m.a + m.b * m.b);
}

/// A small deterministic hash, so a burst looks the same in every run and every screenshot.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t salt) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

bool SurfaceToImageFree(SDL_Surface* s, art::RgbaImage& out) {
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pad = 0;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4, &out.pixels[static_cast<std::size_t>(y) * rgba->w * 4]);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.width > 0 && out.height > 0;
}

namespace {

bool SurfaceToImage(SDL_Surface* s, art::RgbaImage& out) {
    return SurfaceToImageFree(s, out);
}

art::Drawing ShapeDrawing(art::Layer::Kind kind, Color fill, Color outline, float outlineWidth) {
    art::Drawing d;
    art::Layer l;
    l.kind = kind;
    if (fill.a > 0) l.fill = art::Paint{art::Paint::Kind::Solid, {fill}, 90};
    l.outline = outline;
    l.outlineWidth = outlineWidth;
    d.layers.push_back(l);
    return d;
}

}  // namespace

SDL_Rect PictureRect(int width, int height) {
    Letterbox l = Letterbox::Fit(width, height);
    return {static_cast<int>(std::lround(l.offsetX)), static_cast<int>(std::lround(l.offsetY)),
            static_cast<int>(std::lround(kReferenceWidth * l.scale)),
            static_cast<int>(std::lround(kReferenceHeight * l.scale))};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ttf_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf_) LogWarning(std::string("text: the font library did not start: ") + TTF_GetError());
    if (ttf_) TTF_Init();  // one reference of our own, released in the destructor
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, t] : textures_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    if (textFont_) TTF_CloseFont(textFont_);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
    if (ttf_) TTF_Quit();
}

TTF_Font* SceneRenderer::TextFont(int pixelSize) {
    if (!ttf_) return nullptr;
    if (!textFont_) {
        for (const std::string& path : art::Current().look().textFonts) {
            textFont_ = TTF_OpenFont(path.c_str(), pixelSize);
            if (textFont_) break;
        }
        if (!textFont_) {
            if (!warned_["@font"])
                LogWarning("text: none of the fonts of ui.json could be opened; text is not drawn");
            warned_["@font"] = true;
            return nullptr;
        }
        textFontSize_ = pixelSize;
    }
    if (textFontSize_ != pixelSize && TTF_SetFontSize(textFont_, pixelSize) == 0) textFontSize_ = pixelSize;
    return textFont_;
}

bool SceneRenderer::Glyph(const std::string& utf8, bool emoji, int pixelHeight, art::RgbaImage& out) {
    if (!ttf_) return false;
    if (emoji) {
        if (!emojiFont_) {
            // The colour emoji font is a bitmap font with one strike: it opens only at 109 pixels.
            for (const std::string& path : art::Current().look().emojiFonts) {
                emojiFont_ = TTF_OpenFont(path.c_str(), 109);
                if (emojiFont_) break;
            }
            if (!emojiFont_) return false;
        }
        return SurfaceToImage(TTF_RenderUTF8_Blended(emojiFont_, utf8.c_str(), SDL_Color{255, 255, 255, 255}),
                              out);
    }
    TTF_Font* f = TextFont(std::clamp(pixelHeight, 4, 400));
    if (!f) return false;
    return SurfaceToImage(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}), out);
}

SceneRenderer::Texture* SceneRenderer::MakeTexture(const std::string& key, const art::RgbaImage& img) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!tex) {
        if (!warned_["@tex" + key]) LogWarning("drawing: no texture for '" + key + "': " + SDL_GetError());
        warned_["@tex" + key] = true;
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Texture& t = textures_[key];
    if (t.tex) SDL_DestroyTexture(t.tex);
    t = Texture{};
    t.tex = tex;
    t.width = img.width;
    t.height = img.height;
    t.pad = img.pad;
    t.lastFrame = frame_;
    return &t;
}

SceneRenderer::Texture* SceneRenderer::Synthetic(const std::string& key, const art::Drawing& d) {
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    art::RgbaImage img = art::Rasterise(
        d, [this](const std::string& g, bool e, int h, art::RgbaImage& o) { return Glyph(g, e, h, o); });
    Texture* t = MakeTexture(key, img);
    if (t) t->size = d.size, t->anchor = d.anchor;
    return t;
}

SceneRenderer::Texture* SceneRenderer::SpriteTexture(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    const art::Drawing* d = art::Current().FindSprite(name);
    art::RgbaImage img;
    bool ok = false;
    if (d && !d->png.empty()) {
        SDL_Surface* s = IMG_Load(d->png.c_str());
        ok = SurfaceToImage(s, img);
        if (!ok)
            LogWarning("drawing: the picture " + d->png + " could not be read; drawing '" + name +
                       "' instead");
    }
    if (d && !ok && !d->layers.empty()) {
        std::string missingGlyph;
        img = art::Rasterise(
            *d, [this](const std::string& g, bool e, int h, art::RgbaImage& o) { return Glyph(g, e, h, o); },
            &missingGlyph);
        if (!missingGlyph.empty())
            LogWarning("drawing: '" + name + "': no font draws '" + missingGlyph + "'");
        ok = true;
    }
    if (!ok) {
        // A clear marker stands in under the name, so the warning comes once and nothing is left blank.
        if (!warned_[name]) LogWarning("drawing: sprite '" + name + "' is not in assets/sprites.json");
        warned_[name] = true;
        return MakeTexture(name, art::MissingMarker());
    }
    Texture* t = MakeTexture(name, img);
    if (t) {
        t->drawing = d;
        t->size = d->size;
        t->anchor = d->anchor;
        if (!d->png.empty() && d->layers.empty()) {
            // A PNG with no drawing behind it: 100 pixels per unit, like the reference screen.
            t->size = {static_cast<float>(img.width) / kPixelsPerUnit,
                       static_cast<float>(img.height) / kPixelsPerUnit};
        }
    }
    return t;
}

SceneRenderer::Texture* SceneRenderer::TextTexture(const std::string& text, int px, int wrap, int align) {
    std::string key =
        "@text:" + std::to_string(px) + ":" + std::to_string(wrap) + ":" + std::to_string(align) + ":" + text;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TTF_Font* f = TextFont(px);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                         : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    art::RgbaImage img;
    if (!SurfaceToImage(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(wrap)),
                        img))
        return nullptr;
    return MakeTexture(key, img);
}

Vec2 SceneRenderer::ToWindow(const Affine& m, Vec2 local) const {
    return box_.ToWindow(WorldToScreen(m.Apply({local.x, local.y, 0})));
}

SceneRenderer::Quad SceneRenderer::QuadOf(const Affine& m, Vec2 min, Vec2 max) const {
    // Texture rows run down, local y runs up: the content's top left is (min.x, max.y).
    Vec2 tl = ToWindow(m, {min.x, max.y}), tr = ToWindow(m, {max.x, max.y}), bl = ToWindow(m, {min.x, min.y});
    return {tl, tr - tl, bl - tl};
}

void SceneRenderer::DrawPieces(const Texture& t, const Quad& q, const std::vector<Polygon>& pieces,
                               Color tint) {
    if (!t.tex || tint.a <= 0) return;
    SDL_Color col = ToSdl(tint);
    float cw = static_cast<float>(t.width - 2 * t.pad), ch = static_cast<float>(t.height - 2 * t.pad);
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (const Polygon& p : pieces) {
        if (p.size() < 3) continue;
        int base = static_cast<int>(verts.size());
        for (Vec2 uv : p) {
            SDL_Vertex v;
            v.position = {q.origin.x + q.u.x * uv.x + q.v.x * uv.y, q.origin.y + q.u.y * uv.x + q.v.y * uv.y};
            v.color = col;
            // Clamped: the padded edge works out a hair outside 0..1 in float, and the software renderer
            // then drops the whole textured quad (shadowed drawings went missing that way).
            v.tex_coord = {
                std::clamp((static_cast<float>(t.pad) + uv.x * cw) / static_cast<float>(t.width), 0.0f, 1.0f),
                std::clamp((static_cast<float>(t.pad) + uv.y * ch) / static_cast<float>(t.height), 0.0f,
                           1.0f)};
            verts.push_back(v);
        }
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            idx.push_back(base);
            idx.push_back(base + static_cast<int>(i));
            idx.push_back(base + static_cast<int>(i) + 1);
        }
    }
    if (!idx.empty())
        SDL_RenderGeometry(renderer_, t.tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

void SceneRenderer::DrawWhole(const Texture& t, const Quad& q, Color tint, bool includePad) {
    float pu = includePad && t.width > 2 * t.pad
                   ? static_cast<float>(t.pad) / static_cast<float>(t.width - 2 * t.pad)
                   : 0;
    float pv = includePad && t.height > 2 * t.pad
                   ? static_cast<float>(t.pad) / static_cast<float>(t.height - 2 * t.pad)
                   : 0;
    DrawPieces(t, q, {{{-pu, -pv}, {1 + pu, -pv}, {1 + pu, 1 + pv}, {-pu, 1 + pv}}}, tint);
}

void SceneRenderer::CollectMasks(const World& world) {
    masks_.clear();
    world.ForEach([&](Object& o) {
        if (!o.activeInHierarchy() || !o.mask || !o.mask->enabled) return;
        const Affine& m = o.localToWorld();
        Vec2 h{o.mask->size.x / 2, o.mask->size.y / 2};
        Vec2 offset{0, 0};
        bool round = false;
        if (!o.mask->resource.empty())
            if (const art::Drawing* d = art::Current().FindSprite(o.mask->resource)) {
                round = d->ellipseMask;
                // The drawing's anchor moves the mask's area as it moves the drawing.
                offset = {(0.5f - d->anchor.x) * o.mask->size.x, (0.5f - d->anchor.y) * o.mask->size.y};
            }
        Polygon local = round ? Ellipse(offset, h, 40)
                              : Polygon{{offset.x - h.x, offset.y - h.y},
                                        {offset.x + h.x, offset.y - h.y},
                                        {offset.x + h.x, offset.y + h.y},
                                        {offset.x - h.x, offset.y + h.y}};
        Polygon screen;
        for (Vec2 p : local) screen.push_back(ToWindow(m, p));
        if (Area(screen) > 0.01f) masks_.push_back(std::move(screen));
    });
}

std::vector<Polygon> SceneRenderer::MasksIn(const Quad& q) const {
    // Window pixels into the quad's 0..1 content coordinates.
    float det = q.u.x * q.v.y - q.u.y * q.v.x;
    std::vector<Polygon> out;
    if (std::fabs(det) < 1e-9f) return out;
    for (const Polygon& m : masks_) {
        Polygon p;
        for (Vec2 w : m) {
            Vec2 d = w - q.origin;
            p.push_back({(d.x * q.v.y - d.y * q.v.x) / det, (q.u.x * d.y - q.u.y * d.x) / det});
        }
        out.push_back(std::move(p));
    }
    return out;
}

void SceneRenderer::DrawSprite(const Object& o) {
    const Sprite& s = *o.sprite;
    if (!s.enabled || s.resource.empty() || s.color.a <= 0) return;
    Texture* t = SpriteTexture(s.resource);
    if (!t) return;
    Vec2 size = (s.size.x != 0 || s.size.y != 0) ? s.size : t->size;
    Vec2 min{-t->anchor.x * size.x, -t->anchor.y * size.y};
    Vec2 max{min.x + size.x, min.y + size.y};
    if (s.flipX) std::swap(min.x, max.x);
    Quad q = QuadOf(o.localToWorld(), min, max);
    if (s.maskInteraction == MaskInteraction::None) {
        DrawWhole(*t, q, s.color);
        return;
    }
    float pu =
        t->width > 2 * t->pad ? static_cast<float>(t->pad) / static_cast<float>(t->width - 2 * t->pad) : 0;
    float pv =
        t->height > 2 * t->pad ? static_cast<float>(t->pad) / static_cast<float>(t->height - 2 * t->pad) : 0;
    Polygon whole{{-pu, -pv}, {1 + pu, -pv}, {1 + pu, 1 + pv}, {-pu, 1 + pv}};
    DrawPieces(*t, q, ApplyMasks({whole}, MasksIn(q), s.maskInteraction), s.color);
}

void SceneRenderer::DrawImage(const Object& o) {
    const Image& im = *o.image;
    if (!im.enabled || o.size.x <= 0 || o.size.y <= 0) return;
    Color tint = im.color;
    if (o.button && !o.button->interactable) tint = Multiply(tint, o.button->disabledTint);
    if (tint.a <= 0) return;
    Texture* t = nullptr;
    if (im.resource.empty()) {
        t = Synthetic(kWhite, ShapeDrawing(art::Layer::Kind::Rect, Color{1, 1, 1, 1}, Color{0, 0, 0, 0}, 0));
    } else {
        t = SpriteTexture(im.resource);
    }
    if (!t) return;
    Vec2 h{o.size.x / 2, o.size.y / 2};
    if (im.preserveAspect && t->size.x > 0 && t->size.y > 0) {
        float aspect = t->size.x / t->size.y;
        if (h.x / h.y > aspect)
            h.x = h.y * aspect;
        else
            h.y = h.x / aspect;
    }
    Quad q = QuadOf(o.localToWorld(), {-h.x, -h.y}, {h.x, h.y});
    if (!im.filled) {
        DrawWhole(*t, q, tint, !im.resource.empty());
        return;
    }
    DrawPieces(*t, q, FillPieces(im.fillMethod, im.fillOrigin, im.fillAmount), tint);
}

void SceneRenderer::DrawText(const Object& o, bool underCanvas) {
    const Text& tx = *o.text;
    if (!tx.enabled || tx.text.empty() || tx.color.a <= 0 || !(tx.fontSize > 0)) return;
    const Affine& m = o.localToWorld();
    float s = AxisScale(m);  // world units per local unit
    if (!(s > 0)) return;
    float refPerLocal = s * kPixelsPerUnit;
    float fontRef = tx.fontSize * (underCanvas ? refPerLocal : s);
    int px = std::clamp(static_cast<int>(std::lround(fontRef * box_.scale)), 4, 400);
    int wrap = o.size.x > 0 ? static_cast<int>(o.size.x * refPerLocal * box_.scale) : 0;
    Texture* t = TextTexture(tx.text, px, std::max(wrap, 0), tx.align);
    if (!t) return;
    float localPerWindowPx = 1.0f / (box_.scale * refPerLocal);
    float w = static_cast<float>(t->width) * localPerWindowPx,
          h = static_cast<float>(t->height) * localPerWindowPx;
    float x0 = -w / 2;
    if (o.size.x > 0 && tx.align < 0) x0 = -o.size.x / 2;
    if (o.size.x > 0 && tx.align > 0) x0 = o.size.x / 2 - w;
    Quad q = QuadOf(m, {x0, -h / 2}, {x0 + w, h / 2});
    DrawWhole(*t, q, tx.color);
}

void SceneRenderer::DrawParticles(const Object& o) {
    const ParticleEffect& pe = *o.particles;
    if (!pe.playing) return;
    const art::ParticleStyle* style = art::Current().FindParticles(pe.effect);
    if (!style) {
        if (!warned_["@fx" + pe.effect])
            LogWarning("drawing: particle effect '" + pe.effect + "' is not in assets/ui.json");
        warned_["@fx" + pe.effect] = true;
        return;
    }
    float duration = std::max(pe.duration, 0.05f);
    float life = duration * style->lifetime;
    Vec3 origin = o.worldPosition();
    float scale = std::max(AxisScale(o.localToWorld()) * (o.CanvasRoot() ? kPixelsPerUnit : 1.0f), 0.01f);
    scale = std::min(scale, 10.0f);
    auto id = o.id().index;
    for (int i = 0; i < style->count; ++i) {
        auto n = static_cast<std::uint32_t>(i);
        double age = pe.elapsed;
        std::uint32_t cycle = 0;
        if (pe.loop) {
            // Looping effects are born in a steady stream over the duration.
            double birth = static_cast<double>(i) / style->count * duration;
            if (pe.elapsed < birth) continue;
            double since = pe.elapsed - birth;
            cycle = static_cast<std::uint32_t>(since / duration);
            age = since - cycle * static_cast<double>(duration);
        }
        if (age >= life) continue;
        float t = static_cast<float>(age);
        float dirDeg = style->direction + (Hash01(id, n, cycle * 7 + 1) - 0.5f) * style->spread;
        float speed = style->speed * (0.45f + 0.55f * Hash01(id, n, cycle * 7 + 2)) * scale;
        float dir = dirDeg * kDegToRad;
        Vec2 pos{origin.x + std::cos(dir) * speed * t,
                 origin.y + std::sin(dir) * speed * t + 0.5f * style->gravity * scale * t * t};
        float size = style->size * scale * (0.6f + 0.6f * Hash01(id, n, cycle * 7 + 3));
        float k = t / life;
        float grow = std::min(1.0f, k / 0.12f);
        float alpha = k > 0.6f ? 1 - (k - 0.6f) / 0.4f : 1.0f;
        float rot = Hash01(id, n, cycle * 7 + 4) * 360 + style->spin * t;

        Texture* tex = nullptr;
        if (!style->glyphs.empty()) {
            const std::string& g = style->glyphs[n % style->glyphs.size()];
            art::Drawing d;
            art::Layer l;
            l.kind = art::Layer::Kind::Emoji;
            l.glyph = g;
            d.layers.push_back(l);
            tex = Synthetic("@glyph:" + g, d);
        } else {
            art::Layer::Kind kind =
                style->shape == "rect" ? art::Layer::Kind::Rect : art::Layer::Kind::Ellipse;
            art::Drawing d = style->shape == "ring"
                                 ? ShapeDrawing(kind, Color{1, 1, 1, 0.25f}, Color{1, 1, 1, 0.95f}, 0.08f)
                                 : ShapeDrawing(kind, Color{1, 1, 1, 1}, Color{0, 0, 0, 0}, 0);
            if (style->shape == "rect") d.size = {1, 0.55f};
            if (style->shape == "drop") {
                d.layers[0].kind = art::Layer::Kind::Polygon;
                d.layers[0].points = {{0.5f, 0}, {0.85f, 0.55f}, {0.75f, 0.9f},
                                      {0.5f, 1}, {0.25f, 0.9f},  {0.15f, 0.55f}};
            }
            tex = Synthetic("@particle:" + style->shape, d);
        }
        if (!tex) continue;
        Color tint = pe.color;
        if (!style->colors.empty()) tint = Multiply(tint, style->colors[n % style->colors.size()]);
        tint.a *= alpha;
        Affine m = Affine::FromTrs({pos.x, pos.y, 0}, rot,
                                   {size * grow, size * grow * tex->size.y / tex->size.x, 1});
        DrawWhole(*tex, QuadOf(m, {-0.5f, -0.5f}, {0.5f, 0.5f}), tint);
    }
}

void SceneRenderer::DrawCanvasTree(const World& world, const Object& o) {
    if (!o.activeInHierarchy()) return;
    if (o.image) DrawImage(o);
    if (o.sprite) DrawSprite(o);
    if (o.text) DrawText(o, true);
    if (o.particles) DrawParticles(o);
    for (ObjectId c : o.children())
        if (const Object* child = world.Get(c)) DrawCanvasTree(world, *child);
}

void SceneRenderer::FillRect(float x, float y, float w, float h, Color c) {
    Texture* t =
        Synthetic(kWhite, ShapeDrawing(art::Layer::Kind::Rect, Color{1, 1, 1, 1}, Color{0, 0, 0, 0}, 0));
    if (!t) return;
    Vec2 tl = box_.ToWindow({x, y});
    DrawWhole(*t, {tl, {w * box_.scale, 0}, {0, h * box_.scale}}, c, false);
}

void SceneRenderer::DrawLabel(const std::string& text, float size, Vec2 center, Color c) {
    int px = std::clamp(static_cast<int>(std::lround(size * box_.scale)), 4, 400);
    Texture* t = TextTexture(text, px, 0, 0);
    if (!t) return;
    Vec2 w = box_.ToWindow(center);
    float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
    DrawWhole(*t, {{w.x - tw / 2, w.y - th / 2}, {tw, 0}, {0, th}}, c, false);
}

void SceneRenderer::DrawAds(const AdOverlay& ads) {
    const art::Look& look = art::Current().look();
    auto pal = [&](const char* name, Color def) {
        auto it = look.palette.find(name);
        return it == look.palette.end() ? def : it->second;
    };
    Color ink = pal("ink", {0.25f, 0.22f, 0.35f, 1});
    Color card = pal("white", {1, 1, 1, 1});
    Color accent = pal("sky", {0.55f, 0.78f, 0.98f, 1});
    AdOverlayLayout layout = GetAdOverlayLayout();
    auto closeButton = [&]() {
        art::Drawing d = ShapeDrawing(art::Layer::Kind::Ellipse, Color{0.2f, 0.2f, 0.25f, 0.85f},
                                      Color{1, 1, 1, 1}, 0.05f);
        art::Layer x;
        x.kind = art::Layer::Kind::Text;
        x.glyph = "X";
        x.box[0] = x.box[1] = 0.25f;
        x.box[2] = x.box[3] = 0.75f;
        x.fill = art::Paint{art::Paint::Kind::Solid, {Color{1, 1, 1, 1}}, 90};
        d.layers.push_back(x);
        Texture* t = Synthetic("@ad:close", d);
        if (!t) return;
        float r = layout.closeRadius;
        Vec2 tl = box_.ToWindow({layout.closeX - r, layout.closeY - r});
        DrawWhole(*t, {tl, {2 * r * box_.scale, 0}, {0, 2 * r * box_.scale}}, Color{});
    };
    if (ads.banner) {
        FillRect(410, 950, 1100, 130, card);
        FillRect(410, 950, 1100, 8, accent);
        DrawLabel("Advert - banner", 44, {960, 1017}, ink);
    }
    if (ads.mediumRect) {
        FillRect(1420, 560, 450, 375, card);
        FillRect(1420, 560, 450, 12, accent);
        DrawLabel("Advert", 56, {1645, 720}, ink);
        DrawLabel("300 x 250", 36, {1645, 790}, ink);
    }
    if (ads.interstitial) {
        FillRect(0, 0, kReferenceWidth, kReferenceHeight, Color{0.1f, 0.1f, 0.15f, 0.75f});
        FillRect(260, 140, 1400, 800, card);
        FillRect(260, 140, 1400, 20, accent);
        DrawLabel("Advert", 110, {960, 440}, ink);
        if (!ads.interstitialLabel.empty()) DrawLabel(ads.interstitialLabel, 44, {960, 560}, ink);
        if (ads.interstitialRemaining > 0) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "closes in %d s",
                          static_cast<int>(std::ceil(ads.interstitialRemaining)));
            DrawLabel(buf, 48, {960, 700}, ink);
        }
        closeButton();
    }
    if (ads.rewarded) {
        FillRect(0, 0, kReferenceWidth, kReferenceHeight, Color{0.12f, 0.1f, 0.2f, 0.95f});
        DrawLabel("Rewarded advert", 100, {960, 400}, card);
        char buf[48];
        if (ads.rewardedRemaining > 0)
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(ads.rewardedRemaining)));
        else
            std::snprintf(buf, sizeof buf, "Reward earned!");
        DrawLabel(buf, 140, {960, 600}, pal("sun", {1, 0.85f, 0.3f, 1}));
        if (ads.rewardedClosable) closeButton();
    }
}

void SceneRenderer::Draw(const World& world, int width, int height, const AdOverlay* ads) {
    ++frame_;
    box_ = Letterbox::Fit(width, height);
    const art::Look& look = art::Current().look();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color bars = ToSdl(look.bars);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect pic = PictureRect(width, height);
    SDL_Color clear = ToSdl(look.clear);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, &pic);
    SDL_RenderSetClipRect(renderer_, &pic);

    CollectMasks(world);

    // The world: sprites by sorting order, then the order of the hierarchy walk; effects above them.
    struct Item {
        int group, order, walk;
        const Object* o;
        bool text;
    };
    std::vector<Item> items;
    std::vector<std::pair<int, const Object*>> canvases;
    int walk = 0;
    auto visit = [&](auto& self, const Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (o.canvas) {
            canvases.push_back({o.canvas->sortingOrder, &o});
            return;
        }
        ++walk;
        if (o.sprite) items.push_back({0, o.sprite->sortingOrder, walk, &o, false});
        if (o.text) items.push_back({0, o.sprite ? o.sprite->sortingOrder : 0, walk, &o, true});
        if (o.particles) items.push_back({1, 0, walk, &o, false});
        for (ObjectId c : o.children())
            if (const Object* child = world.Get(c)) self(self, *child);
    };
    for (ObjectId r : world.roots())
        if (const Object* o = world.Get(r)) visit(visit, *o);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        return a.order < b.order;
    });
    for (const Item& it : items) {
        if (it.group == 1)
            DrawParticles(*it.o);
        else if (it.text)
            DrawText(*it.o, false);
        else
            DrawSprite(*it.o);
    }
    // UI canvases above the world, each by its own sorting order; inside, the hierarchy decides.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, c] : canvases) DrawCanvasTree(world, *c);

    if (ads) DrawAds(*ads);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::ReleaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.lastFrame < frame_) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cc::draw
