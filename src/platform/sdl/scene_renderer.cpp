/*
 * Draws a World and its advert overlay as textured quads through a GL batch. Draw walks the object
 * tree to gather items, masks and canvases, writes the masks to the stencil, then draws sorted
 * world items, looping effects, canvases, one-shot bursts and adverts. Pictures are made on first
 * use from drawings, PNG files or fonts and kept in shared pages or textures of their own; pixel
 * images keep a texture per object. Each use stamps an entry with the frame number, and
 * ReleaseUnused frees whatever the latest frame did not stamp. Nothing is drawn until Init has
 * succeeded.
 */
#include "platform/sdl/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/sdl/baked.h"
#include "platform/sdl/png.h"
#include "platform/units.h"

namespace cc {
AdOverlayLayout GetAdOverlayLayout() {
    return AdOverlayLayout{};
}
}  // namespace cc

namespace cc::draw {

/// Copies a surface into straight-alpha RGBA and frees it (null in, false out).
bool SurfaceToImageFree(SDL_Surface* s, art::RgbaImage& out);

}  // namespace cc::draw

namespace cc::art {
bool ReadPicture(const std::string& path, RgbaImage& out, std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    // The surface is freed by this call whether or not it succeeds, so neither path frees it
    // again.
    if (!draw::SurfaceToImageFree(s, out)) {
        error = "cannot convert " + path;
        return false;
    }
    return true;
}
}  // namespace cc::art

namespace cc::draw {
namespace {

// The "@" sets keys made by the renderer apart from sprite names, which share the same map.
constexpr const char* kWhite = "@white";
constexpr int kGutter = 2;  ///< pixels around each picture of a page, copies of its edge, so filtering never
                            ///< reaches a neighbour

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

/// Units of the world per local unit along the object's x axis (the transform's scale).
float AxisScale(const Affine& m) {
    // The length of the transformed x axis; rotation does not change it.
    return std::sqrt(m.a * m.a + m.b * m.b);
}

/// A small deterministic hash, so a burst looks the same in every run and every screenshot.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t salt) {
    // Unsigned arithmetic wraps by definition, which keeps the result the same on each platform.
    // The salt lets one particle draw several unrelated numbers.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Only 24 bits are kept because a float holds those exactly; the result runs from 0 to 1, both
    // included.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

/// Text is baked at a few sizes and the quad scaled to the size wanted, so a label growing under a tween
/// is baked a handful of times, not every frame. Steps of about 6 % are not seen.
int BakedTextPixels(int px) {
    // Small sizes stay exact. Above 24 the size climbs by 6 %: 24, 25.44, 26.97, 28.58, so both 27
    // and 28 are baked at 29. The result is not smaller than px until the cap of 400.
    if (px <= 24) return px;
    float size = 24;
    while (size < static_cast<float>(px)) size *= 1.06f;
    return std::min(static_cast<int>(std::ceil(size)), 400);
}

// Different texts can give the same key, so TextPictureFor also compares the stored text and
// settings.
std::uint64_t TextKey(std::string_view text, int px, int wrap, int align) {
    std::uint64_t h = std::hash<std::string_view>{}(text);
    // The cast stops a negative alignment from spreading its sign over the upper 32 bits.
    for (int v : {px, wrap, align}) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
    return h;
}

art::Drawing ShapeDrawing(art::Layer::Kind kind, Color fill, Color outline, float outlineWidth) {
    art::Drawing d;
    art::Layer l;
    l.kind = kind;
    // A fully transparent fill is left out altogether, so the layer has only its outline.
    if (fill.a > 0) l.fill = art::Paint{art::Paint::Kind::Solid, {fill}, 90};
    l.outline = outline;
    l.outlineWidth = outlineWidth;
    d.layers.push_back(l);
    return d;
}

// Shapes are made white so that the tint alone decides their colour; one texture then serves all
// colours of a burst. n matters only for glyphs, where it picks in turn.
art::Drawing ParticleDrawing(const art::ParticleStyle& style, std::size_t n) {
    if (!style.glyphs.empty()) {
        art::Drawing d;
        art::Layer l;
        l.kind = art::Layer::Kind::Emoji;
        l.glyph = style.glyphs[n % style.glyphs.size()];
        d.layers.push_back(l);
        return d;
    }
    art::Layer::Kind kind = style.shape == "rect" ? art::Layer::Kind::Rect : art::Layer::Kind::Ellipse;
    art::Drawing d = style.shape == "ring"
                         ? ShapeDrawing(kind, Color{1, 1, 1, 0.25f}, Color{1, 1, 1, 0.95f}, 0.08f)
                         : ShapeDrawing(kind, Color{1, 1, 1, 1}, Color{0, 0, 0, 0}, 0);
    if (style.shape == "rect") d.size = {1, 0.55f};
    if (style.shape == "drop") {
        // The ellipse becomes a polygon with its tip at (0.5, 0), which is the top, since box
        // fractions run downwards.
        d.layers[0].kind = art::Layer::Kind::Polygon;
        d.layers[0].points = {{0.5f, 0}, {0.85f, 0.55f}, {0.75f, 0.9f},
                              {0.5f, 1}, {0.25f, 0.9f},  {0.15f, 0.55f}};
    }
    return d;
}

gl::Stencil StencilFor(MaskInteraction m) {
    switch (m) {
        case MaskInteraction::VisibleInsideMask:
            return gl::Stencil::Inside;
        case MaskInteraction::VisibleOutsideMask:
            return gl::Stencil::Outside;
        case MaskInteraction::None:
            break;
    }
    return gl::Stencil::Off;
}

// The elliptical cut has no fill method of its own; WriteMasks asks for it directly.
gl::Cut CutFor(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return gl::Cut::Horizontal;
        case FillMethod::Vertical:
            return gl::Cut::Vertical;
        case FillMethod::Radial:
            return gl::Cut::Radial;
    }
    return gl::Cut::None;
}

/// Premultiplied copy of `img` with a border of `gutter` pixels, each a copy of the nearest edge pixel.
void Premultiply(const art::RgbaImage& img, int gutter, std::vector<std::uint8_t>& out) {
    int w = img.width + 2 * gutter, h = img.height + 2 * gutter;
    out.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the edge: with a gutter of 2, output rows 0, 1 and 2 all read source
        // row 0.
        int sy = std::clamp(y - gutter, 0, img.height - 1);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* s = img.At(std::clamp(x - gutter, 0, img.width - 1), sy);
            std::uint8_t* d = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            // Adding 127 rounds to the nearest value instead of down, so opaque pixels keep their
            // colour exactly.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * s[3] + 127) / 255);
            d[3] = s[3];
        }
    }
}

}  // namespace

bool SurfaceToImageFree(SDL_Surface* s, art::RgbaImage& out) {
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the caller's surface is gone on failure too.
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pad = 0;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than its width times four.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4, &out.pixels[static_cast<std::size_t>(y) * rgba->w * 4]);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.width > 0 && out.height > 0;
}

SceneRenderer::SceneRenderer() {
    ttf_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf_) LogWarning(std::string("text: the font library did not start: ") + TTF_GetError());
    if (ttf_) TTF_Init();  // one reference of our own, released in the destructor
}

SceneRenderer::~SceneRenderer() {
    // Fonts must be closed while the font library is still running, so this comes before TTF_Quit.
    if (textFont_) TTF_CloseFont(textFont_);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
    if (ttf_) TTF_Quit();
}

bool SceneRenderer::Init(bool es, std::string& error) {
    if (!batch_.Init(es, error)) return false;
    // Stays at 2048 if the query writes nothing. A current GL context is needed here.
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A page is at most 2048 pixels wide even where the driver allows more.
    pageSize_ = std::clamp(static_cast<int>(maxSize), 512, 2048);
    items_.reserve(1024);
    canvases_.reserve(16);
    masks_.reserve(64);
    // Set last, so that Draw does nothing after a failed Init.
    ready_ = true;
    return true;
}

// Logs a key's message the first time only, which keeps a fault met in each frame from flooding
// the log. Prefixes such as "@tex" and "@fx" keep the kinds of warning apart.
bool SceneRenderer::Warn(const std::string& key, const std::string& message) {
    bool& done = warned_[key];
    if (!done) LogWarning(message);
    done = true;
    return false;
}

TTF_Font* SceneRenderer::TextFont(int pixelSize) {
    if (!ttf_) return nullptr;
    if (!textFont_) {
        // Tried in the order of the look; the first font that opens is kept and later only
        // resized.
        for (const std::string& path : art::Current().look().textFonts) {
            textFont_ = TTF_OpenFont(path.c_str(), pixelSize);
            if (textFont_) break;
        }
        if (!textFont_) {
            Warn("@font", "text: none of the fonts of ui.json could be opened; text is not drawn");
            return nullptr;
        }
        textFontSize_ = pixelSize;
    }
    // The new size is noted only when the change worked, so a failed change is tried again at the
    // next call; meanwhile the font is returned at its old size.
    if (textFontSize_ != pixelSize && TTF_SetFontSize(textFont_, pixelSize) == 0) textFontSize_ = pixelSize;
    return textFont_;
}

// Serves as the glyph source for each drawing made here. A nested drawing goes back through
// RasteriseNested with this same method as its source. The height asked for matters to nested
// drawings and text; pictures and emoji come at a size of their own and are scaled when painted.
bool SceneRenderer::Glyph(const std::string& utf8, art::Layer::Kind kind, int pixelHeight,
                          art::RgbaImage& out) {
    if (kind == art::Layer::Kind::Drawing)
        return art::RasteriseNested(
            utf8, pixelHeight,
            [this](const std::string& g, art::Layer::Kind k, int h, art::RgbaImage& o) {
                return Glyph(g, k, h, o);
            },
            out);
    if (kind == art::Layer::Kind::Picture) {
        std::string error;
        if (art::Baked().Get(utf8, out, error)) return true;
        Warn("@pic" + utf8, "drawing: " + error);
        return false;
    }
    if (!ttf_) return false;
    if (kind == art::Layer::Kind::Emoji) {
        if (!emojiFont_) {
            // The colour emoji font is a bitmap font with one strike: it opens only at 109 pixels.
            for (const std::string& path : art::Current().look().emojiFonts) {
                emojiFont_ = TTF_OpenFont(path.c_str(), 109);
                if (emojiFont_) break;
            }
            if (!emojiFont_) return false;
        }
        return SurfaceToImageFree(
            TTF_RenderUTF8_Blended(emojiFont_, utf8.c_str(), SDL_Color{255, 255, 255, 255}), out);
    }
    // Text is rendered in white, so a fill or tint multiplied in later gives the exact colour.
    TTF_Font* f = TextFont(std::clamp(pixelHeight, 4, 400));
    if (!f) return false;
    return SurfaceToImageFree(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}), out);
}

// Pictures ------------------------------------------------------------------------------------------------

bool SceneRenderer::PlaceInPage(const art::RgbaImage& img, Picture& p) {
    // The room asked for includes the gutter on both sides: a 100 x 50 picture takes 104 x 54. One
    // that does not fit a page is refused, and Place then gives it its own texture.
    int w = img.width + 2 * kGutter, h = img.height + 2 * kGutter;
    if (w > pageSize_ || h > pageSize_) return false;
    AtlasRect r;
    int chosen = -1;
    // Newest page first. Add has already reserved the room in r when it succeeds, so the search
    // must stop there. Emptied pages have no texture and are skipped.
    for (int i = static_cast<int>(pages_.size()) - 1; i >= 0 && chosen < 0; --i)
        if (pages_[i].texture && pages_[i].packer.Add(w, h, r)) chosen = i;
    if (chosen < 0) {
        Page page{batch_.CreateTexture(pageSize_, pageSize_), ShelfPacker(pageSize_, pageSize_), 0};
        if (!page.texture || !page.packer.Add(w, h, r)) return false;
        // Reuse the slot of a page that was emptied, so pictures' page numbers stay small.
        auto hole = std::find_if(pages_.begin(), pages_.end(), [](const Page& pg) { return !pg.texture; });
        // With no empty slot the search ends at end(), and the difference equals the index that
        // push_back is about to fill.
        chosen = static_cast<int>(hole - pages_.begin());
        if (hole == pages_.end())
            pages_.push_back(std::move(page));
        else
            *hole = std::move(page);
    }
    Premultiply(img, kGutter, scratch_);
    Page& page = pages_[chosen];
    batch_.Upload(page.texture, r.x, r.y, w, h, scratch_.data());
    // Counts the gutter too; ForgetPicture must subtract exactly the same area or the page's
    // balance drifts.
    page.liveArea += static_cast<long>(w) * h;
    auto size = static_cast<float>(pageSize_);
    p.texture = page.texture;
    p.page = chosen;
    // Texture coordinates leave the gutter out: a 100 pixel picture at x = 0 on a 2048 page spans
    // 2/2048 to 102/2048.
    p.u0 = static_cast<float>(r.x + kGutter) / size;
    p.v0 = static_cast<float>(r.y + kGutter) / size;
    p.u1 = static_cast<float>(r.x + kGutter + img.width) / size;
    p.v1 = static_cast<float>(r.y + kGutter + img.height) / size;
    return true;
}

bool SceneRenderer::OwnTexture(const art::RgbaImage& img, Picture& p) {
    p.texture = batch_.CreateTexture(img.width, img.height);
    if (!p.texture) return false;
    Premultiply(img, 0, scratch_);
    // Page -1 marks a texture owned by this picture alone, to be destroyed with it. No gutter is
    // needed, as there is no neighbour.
    p.page = -1;
    p.u0 = p.v0 = 0;
    p.u1 = p.v1 = 1;
    return batch_.Upload(p.texture, 0, 0, img.width, img.height, scratch_.data());
}

SceneRenderer::Picture* SceneRenderer::Place(const std::string& key, const art::RgbaImage& img) {
    // Fills in only what the image tells. Units, anchor and pixels per unit are set by the callers
    // afterwards.
    Picture p;
    p.width = img.width;
    p.height = img.height;
    p.pad = img.pad;
    p.lastFrame = frame_;
    // Larger than a page: a texture of its own.
    if (!PlaceInPage(img, p) && !OwnTexture(img, p)) {
        Warn("@tex" + key, "drawing: no texture for '" + key + "'");
        return nullptr;
    }
    // The old picture is given up only once the new one has its place, so a failure leaves the old
    // one usable under its key.
    auto it = pictures_.find(key);
    if (it != pictures_.end()) ForgetPicture(it->second);
    Picture& stored = pictures_[key];
    stored = p;
    return &stored;
}

void SceneRenderer::ForgetPicture(const Picture& p) {
    // A texture of its own is destroyed at once. A picture on a page only lowers the page's live
    // area; its room is not used again until ReleaseUnused empties the whole page. The caller must
    // erase or overwrite the entry afterwards.
    if (p.page < 0) {
        batch_.DestroyTexture(p.texture);
        return;
    }
    // The texture is compared as well, because the slot may since have been given to a new page.
    if (p.page < static_cast<int>(pages_.size()) && pages_[p.page].texture == p.texture)
        pages_[p.page].liveArea -= static_cast<long>(p.width + 2 * kGutter) * (p.height + 2 * kGutter);
}

// A small opaque square that, tinted and stretched, serves as each flat rectangle and as the shape
// of masks.
SceneRenderer::Picture* SceneRenderer::White() {
    auto it = pictures_.find(kWhite);
    if (it != pictures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    art::RgbaImage img;
    img.width = img.height = 4;
    img.pixels.assign(4 * 4 * 4, 255);
    return Place(kWhite, img);
}

// Finds pictures by key alone and ignores the drawing when the key is known, so the key must name
// everything that changes the look.
SceneRenderer::Picture* SceneRenderer::Synthetic(const std::string& key, const art::Drawing& d) {
    auto it = pictures_.find(key);
    if (it != pictures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    art::RgbaImage img = art::Rasterise(d, [this](const std::string& g, art::Layer::Kind k, int h,
                                                  art::RgbaImage& o) { return Glyph(g, k, h, o); });
    Picture* p = Place(key, img);
    if (p) {
        // The drawing's address is not stored, because callers pass one that does not outlive the
        // call.
        p->size = d.size;
        p->anchor = d.anchor;
        p->pixelsPerUnit = art::RasterScale(d);
    }
    return p;
}

// drawnPixels is the size on screen. Example: a drawing 2 units wide made at 100 pixels per unit
// and drawn 300 pixels wide wants 150, which is above 125, so it is made again at 100 * 1.25 *
// 1.25 = 156.25. The steps of a quarter keep a growing object from being made again in each frame.
// The result replaces the old picture and can be null.
SceneRenderer::Picture* SceneRenderer::Sharpen(const std::string& name, Picture* p, Vec2 drawnPixels) {
    const art::Drawing* d = p->drawing;
    // PNG pictures gain nothing from being made again, and without layers there is nothing to
    // paint.
    if (!d || !d->png.empty() || d->layers.empty() || p->size.x <= 0 || p->size.y <= 0) return p;
    float wanted = std::max(drawnPixels.x / p->size.x, drawnPixels.y / p->size.y);
    // Drawn a quarter larger than made: made again, larger, up to 2048 pixels on its longer side.
    float most = 2048.0f / std::max(d->size.x, d->size.y);
    // Written with "!" so that a NaN size also keeps the picture. The second test stops endless
    // attempts once the limit is reached.
    if (!(wanted > p->pixelsPerUnit * 1.25f) || p->pixelsPerUnit >= most * 0.99f) return p;
    float ppu = art::RasterScale(*d);
    while (ppu < wanted) ppu *= 1.25f;
    return SpritePicture(name, std::min(ppu, most));
}

// Tries the PNG, then the layers, then the missing marker. A positive pixelsPerUnit skips the
// cache and replaces the stored picture, which is how Sharpen uses it; zero means the cached one
// will do.
SceneRenderer::Picture* SceneRenderer::SpritePicture(const std::string& name, float pixelsPerUnit) {
    auto it = pictures_.find(name);
    if (it != pictures_.end() && pixelsPerUnit <= 0) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    const art::Drawing* d = art::Current().FindSprite(name);
    art::RgbaImage img;
    bool ok = false;
    if (d && !d->png.empty()) {
        ok = SurfaceToImageFree(IMG_Load(d->png.c_str()), img);
        if (!ok)
            LogWarning("drawing: the picture " + d->png + " could not be read; drawing '" + name +
                       "' instead");
    }
    // Also the fallback when a PNG is named but could not be read.
    if (d && !ok && !d->layers.empty()) {
        std::string missingGlyph;
        img = art::Rasterise(
            *d,
            [this](const std::string& g, art::Layer::Kind k, int h, art::RgbaImage& o) {
                return Glyph(g, k, h, o);
            },
            &missingGlyph, pixelsPerUnit);
        if (!missingGlyph.empty())
            LogWarning("drawing: '" + name + "': no font draws '" + missingGlyph + "'");
        ok = true;
    }
    if (!ok) {
        // A clear marker stands in under the name, so the warning comes once and nothing is left blank.
        Warn(name, "drawing: sprite '" + name + "' is not in assets/sprites.json");
        return Place(name, art::MissingMarker());
    }
    Picture* p = Place(name, img);
    if (p) {
        // Points into the manifests in force. Draw clears all pictures when these are loaded
        // again, before the pointer could be followed.
        p->drawing = d;
        p->size = d->size;
        p->anchor = d->anchor;
        p->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : art::RasterScale(*d);
        if (!d->png.empty() && d->layers.empty()) {
            // A PNG with no drawing behind it: 100 pixels per unit, like the reference screen.
            p->size = {static_cast<float>(img.width) / kPixelsPerUnit,
                       static_cast<float>(img.height) / kPixelsPerUnit};
            p->pixelsPerUnit = kPixelsPerUnit;
        } else if (!d->png.empty()) {
            // The drawing still decides the size in units; only the resolution comes from the
            // file: 512 pixels over 2 units is 256 per unit.
            p->pixelsPerUnit = static_cast<float>(img.width) / d->size.x;
        }
    }
    return p;
}

SceneRenderer::Picture* SceneRenderer::TextPictureFor(const std::string& text, int px, int wrap, int align) {
    std::uint64_t key = TextKey(text, px, wrap, align);
    auto it = texts_.find(key);
    // The full comparison guards against two texts with the same hash.
    if (it != texts_.end() && it->second.text == text && it->second.pixels == px && it->second.wrap == wrap &&
        it->second.align == align) {
        it->second.picture.lastFrame = frame_;
        return &it->second.picture;
    }
    TTF_Font* f = TextFont(px);
    if (!f) return nullptr;
    // Alignment is a state of the shared font, so it is set before each rendering.
    TTF_SetFontWrappedAlign(f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                         : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    art::RgbaImage& img = textImage_;  // kept, so a changing label reuses its buffer
    // A wrap of 0 breaks lines only at newlines.
    if (!SurfaceToImageFree(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrap)),
                            img))
        return nullptr;
    // Text has a texture of its own: it changes while pictures stay.
    Picture p;
    if (!OwnTexture(img, p)) return nullptr;
    p.width = img.width;
    p.height = img.height;
    p.lastFrame = frame_;
    // Reached with an old entry only when another text had the same key; its texture is freed
    // before the entry is overwritten.
    if (it != texts_.end()) batch_.DestroyTexture(it->second.picture.texture);
    TextPicture& stored = texts_[key];
    stored = TextPicture{p, text, px, wrap, align};
    return &stored.picture;
}

// Quads ---------------------------------------------------------------------------------------------------

// A lifted object (a held tool) casts a soft shadow: its own picture in a dark tint, a little below it.
SceneRenderer::Frame SceneRenderer::LiftShadow(Frame f) {
    constexpr Vec2 kOffset{6, 16};  // reference pixels, down and to the right
    f.origin = f.origin + kOffset;
    return f;
}
Color SceneRenderer::LiftShadowTint(const Object& o, Color own) {
    // Multiplying by the object's own alpha lets the shadow fade with it: strength 0.4 at alpha
    // 0.5 gives 0.2.
    return {0.12f, 0.08f, 0.2f, std::clamp(o.touchShadow, 0.0f, 1.0f) * own.a};
}

SceneRenderer::Frame SceneRenderer::FrameOf(const Affine& m, Vec2 min, Vec2 max) const {
    // Texture rows run down, local y runs up: the content's top left is (min.x, max.y).
    Vec2 tl = WorldToScreen(m.Apply({min.x, max.y, 0})), tr = WorldToScreen(m.Apply({max.x, max.y, 0})),
         bl = WorldToScreen(m.Apply({min.x, min.y, 0}));
    // An origin and two edge vectors are enough for any rotation or skew, since the fourth corner
    // follows from them. If min.x is greater than max.x, the first edge points the other way and
    // the picture is mirrored.
    return {tl, tr - tl, bl - tl};
}

void SceneRenderer::Emit(const Picture& p, const Frame& f, float s0, float t0, float s1, float t1, float tu0,
                         float tv0, float tu1, float tv1, Color tint, gl::Cut cut, int origin, float amount,
                         gl::Stencil stencil) {
    // The s and t values are positions in the frame, where 0 to 1 is the content and values
    // outside it are the shadow margin; the tu and tv values are texture coordinates. Both go into
    // the vertex, so a cut can work on the frame's position wherever the picture sits on its page.
    std::uint8_t r = Byte(tint.r), g = Byte(tint.g), b = Byte(tint.b), a = Byte(tint.a);
    // Packs two small numbers into one: a cut of value 2 with origin 3 becomes 11. The origin must
    // stay within 0 to 3 or it would spill into the cut.
    float code = static_cast<float>(static_cast<int>(cut) * 4 + std::clamp(origin, 0, 3));
    amount = amount > 0 ? std::min(amount, 1.0f) : 0.0f;  // NaN shows nothing
    auto corner = [&](float s, float t, float u, float v) {
        return gl::Vertex{f.origin.x + f.u.x * s + f.v.x * t,
                          f.origin.y + f.u.y * s + f.v.y * t,
                          u,
                          v,
                          s,
                          t,
                          r,
                          g,
                          b,
                          a,
                          amount,
                          code};
    };
    // Corners go round the quad from the top left, through top right and bottom right, to bottom
    // left.
    const gl::Vertex q[4] = {corner(s0, t0, tu0, tv0), corner(s1, t0, tu1, tv0), corner(s1, t1, tu1, tv1),
                             corner(s0, t1, tu0, tv1)};
    batch_.Quad(p.texture, q, stencil);
}

void SceneRenderer::DrawWhole(const Picture& p, const Frame& f, Color tint, bool includePad,
                              gl::Stencil stencil, gl::Cut cut, int origin, float amount) {
    // A mask writes to the stencil whatever its colour, so it is not dropped for being
    // transparent.
    if (tint.a <= 0 && stencil != gl::Stencil::Write) return;
    // The frame stands for the content alone, so the margin is taken off before fractions are
    // worked out.
    float cw = static_cast<float>(p.width - 2 * p.pad), ch = static_cast<float>(p.height - 2 * p.pad);
    if (cw <= 0 || ch <= 0) return;
    float du = (p.u1 - p.u0) / static_cast<float>(p.width), dv = (p.v1 - p.v0) / static_cast<float>(p.height);
    if (includePad || p.pad == 0) {
        // The quad grows beyond the frame by the margin: 10 pixels around a content of 100 give
        // -0.1 to 1.1. The content itself stays exactly on the frame.
        float ps = static_cast<float>(p.pad) / cw, pt = static_cast<float>(p.pad) / ch;
        Emit(p, f, -ps, -pt, 1 + ps, 1 + pt, p.u0, p.v0, p.u1, p.v1, tint, cut, origin, amount, stencil);
        return;
    }
    float pad = static_cast<float>(p.pad);
    // The frame is kept as it is, and the texture coordinates move inwards to skip the margin.
    Emit(p, f, 0, 0, 1, 1, p.u0 + pad * du, p.v0 + pad * dv, p.u1 - pad * du, p.v1 - pad * dv, tint, cut,
         origin, amount, stencil);
}

void SceneRenderer::DrawSliced(const Picture& p, const Frame& f, Vec2 localSize, float localPerUnit,
                               Color tint, gl::Stencil stencil, gl::Cut cut, int origin, float amount) {
    // Callers must have checked that the picture has a drawing; it is not tested here.
    const art::Drawing& d = *p.drawing;
    // A mirrored sprite is already mirrored in its frame, so only the absolute size matters.
    float w = std::fabs(localSize.x), h = std::fabs(localSize.y);
    if (!(w > 0 && h > 0) || tint.a <= 0) return;
    // Insets in local units, shrunk together when the picture is smaller than its corners.
    float l = d.slice[0] * localPerUnit, t = d.slice[1] * localPerUnit, r = d.slice[2] * localPerUnit,
          b = d.slice[3] * localPerUnit;
    if (l + r > w) {
        // Insets of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle.
        float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > h) {
        float k = h / (t + b);
        t *= k;
        b *= k;
    }
    // Shadows keep their natural size too, except where a fill cuts the picture to its own box.
    bool pad = cut == gl::Cut::None && p.pad > 0;
    float padLocal = pad ? static_cast<float>(p.pad) / p.pixelsPerUnit * localPerUnit : 0;
    float padPx = pad ? static_cast<float>(p.pad) : 0;
    float ppu = p.pixelsPerUnit;
    // Borders of the three columns as fractions of the frame. A width of 200 with insets of 20 and
    // no margin gives 0, 0.1, 0.9 and 1.
    float xs[4] = {-padLocal / w, l / w, 1 - r / w, 1 + padLocal / w};
    float ys[4] = {-padLocal / h, t / h, 1 - b / h, 1 + padLocal / h};
    // The same borders in the picture's pixels. They use the full insets, so corners that had to
    // shrink are drawn smaller, not cropped.
    float pxs[4] = {static_cast<float>(p.pad) - padPx, static_cast<float>(p.pad) + d.slice[0] * ppu,
                    static_cast<float>(p.width - p.pad) - d.slice[2] * ppu,
                    static_cast<float>(p.width - p.pad) + padPx};
    float pys[4] = {static_cast<float>(p.pad) - padPx, static_cast<float>(p.pad) + d.slice[1] * ppu,
                    static_cast<float>(p.height - p.pad) - d.slice[3] * ppu,
                    static_cast<float>(p.height - p.pad) + padPx};
    auto u = [&](float px) { return p.u0 + px / static_cast<float>(p.width) * (p.u1 - p.u0); };
    auto v = [&](float px) { return p.v0 + px / static_cast<float>(p.height) * (p.v1 - p.v0); };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Columns and rows without extent are left out, such as a middle squeezed away or an
            // edge with no inset and no margin.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Emit(p, f, xs[i], ys[j], xs[i + 1], ys[j + 1], u(pxs[i]), v(pys[j]), u(pxs[i + 1]), v(pys[j + 1]),
                 tint, cut, origin, amount, stencil);
        }
}

// The frame -----------------------------------------------------------------------------------------------

void SceneRenderer::Collect(const World& world, const Object& o, bool underCanvas) {
    // An inactive object hides its whole subtree, masks included.
    if (!o.activeInHierarchy()) return;
    // Masks are gathered inside canvases too, because this comes before the canvas is looked at.
    if (o.mask && o.mask->enabled) {
        Vec2 h{o.mask->size.x / 2, o.mask->size.y / 2};
        Vec2 offset{0, 0};
        bool round = false;
        if (!o.mask->resource.empty())
            if (const art::Drawing* d = art::Current().FindSprite(o.mask->resource)) {
                round = d->ellipseMask;
                // The drawing's anchor moves the mask's area as it moves the drawing.
                offset = {(0.5f - d->anchor.x) * o.mask->size.x, (0.5f - d->anchor.y) * o.mask->size.y};
            }
        // Uses the drawn transform, as the sprites do, so a mask follows the same movement.
        masks_.push_back(
            {FrameOf(o.drawnToWorld(), {offset.x - h.x, offset.y - h.y}, {offset.x + h.x, offset.y + h.y}),
             round});
    }
    // Only the outermost canvas is listed. One nested inside it is drawn in the hierarchy order of
    // its parent, and its own sorting order plays no part.
    if (!underCanvas && o.canvas) {
        canvases_.push_back({0, o.canvas->sortingOrder, ++walk_, &o, false});
        underCanvas = true;
    }
    if (!underCanvas) {
        // Numbers objects in the order of the walk, so of two objects with equal sorting order the
        // later one is drawn on top.
        ++walk_;
        if (o.sprite) items_.push_back({0, o.sprite->sortingOrder, walk_, &o, false});
        if (o.pixels) items_.push_back({0, o.pixels->sortingOrder, walk_, &o, false, true});
        if (o.text) items_.push_back({0, o.sprite ? o.sprite->sortingOrder : 0, walk_, &o, true});
        // A one-shot burst of the world celebrates a stage: it draws above the stage's pop-ups (group 2,
        // after the canvases); looping effects (bubbles, spray) stay with the world's sprites.
        if (o.particles) items_.push_back({o.particles->loop ? 1 : 2, 0, walk_, &o, false});
    }
    // Children come after their parent and so get higher walk numbers. The walk goes on under a
    // canvas, where only masks are still gathered.
    for (ObjectId c : o.children())
        if (const Object* child = world.Get(c)) Collect(world, *child, underCanvas);
}

void SceneRenderer::WriteMasks() {
    Picture* white = White();
    if (!white) return;
    for (const Mask& m : masks_) {
        // The cross product of the two edges is the mask's area on screen. It is negative for a
        // mirrored mask, hence the absolute value.
        float a = (m.frame.u.x * m.frame.v.y - m.frame.u.y * m.frame.v.x);
        if (std::fabs(a) < 0.01f) continue;  // a mask scaled to nothing hides nothing
        DrawWhole(*white, m.frame, Color{1, 1, 1, 1}, false, gl::Stencil::Write,
                  m.round ? gl::Cut::Ellipse : gl::Cut::None);
    }
}

void SceneRenderer::DrawSprite(const Object& o) {
    const Sprite& s = *o.sprite;
    if (!s.enabled || s.resource.empty() || s.color.a <= 0) return;
    Picture* p = SpritePicture(s.resource);
    if (!p) return;
    // One component other than zero is enough for the sprite's own size to replace that of the
    // picture.
    Vec2 size = (s.size.x != 0 || s.size.y != 0) ? s.size : p->size;
    // The anchor lands on the object's origin: anchor (0.5, 0) with size 2 x 4 gives (-1, 0) to
    // (1, 4).
    Vec2 min{-p->anchor.x * size.x, -p->anchor.y * size.y};
    Vec2 max{min.x + size.x, min.y + size.y};
    // Swapping the ends mirrors the frame in FrameOf; the picture itself is not changed.
    if (s.flipX) std::swap(min.x, max.x);
    // Sharpness follows the resting size: a press squash must not bake the picture again every frame.
    Frame rest = FrameOf(o.localToWorld(), min, max);
    Frame f = FrameOf(o.drawnToWorld(), min, max);
    if (!(p->drawing && p->drawing->sliced))
        p = Sharpen(s.resource, p,
                    {Length(rest.u) * scale_ * p->size.x / std::fabs(size.x),
                     Length(rest.v) * scale_ * p->size.y / std::fabs(size.y)});
    if (!p) return;
    gl::Stencil stencil = StencilFor(s.maskInteraction);
    // At its natural size a sliced drawing looks the same as one quad, so the nine pieces are
    // saved.
    const bool sliced = p->drawing && p->drawing->sliced && !(size == p->size);
    // The shadow goes first so that the object covers it.
    for (const bool shadow : {true, false}) {
        if (shadow && !(o.touchShadow > 0)) continue;
        Frame at = shadow ? LiftShadow(f) : f;
        Color tint = shadow ? LiftShadowTint(o, s.color) : s.color;
        if (sliced)
            DrawSliced(*p, at, size, 1.0f, tint, stencil, gl::Cut::None, 0, 1);
        else
            DrawWhole(*p, at, tint, true, stencil);
    }
}

void SceneRenderer::DrawImage(const Object& o) {
    const Image& im = *o.image;
    if (!im.enabled || o.size.x <= 0 || o.size.y <= 0) return;
    Color tint = im.color;
    if (o.button && !o.button->interactable) tint = Multiply(tint, o.button->disabledTint);
    if (tint.a <= 0) return;
    // Without a resource the image is a flat rectangle in its tint.
    Picture* p = im.resource.empty() ? White() : SpritePicture(im.resource);
    if (!p) return;
    Vec2 h{o.size.x / 2, o.size.y / 2};
    if (im.preserveAspect && p->size.x > 0 && p->size.y > 0) {
        // Shrinks the side that is too long and keeps the centre: a square picture in a 300 x 100
        // box has half sizes 150 and 50, a ratio of 3 against 1, and is drawn 100 x 100.
        float aspect = p->size.x / p->size.y;
        if (h.x / h.y > aspect)
            h.x = h.y * aspect;
        else
            h.y = h.x / aspect;
    }
    // As with sprites, the resting frame chooses the resolution and the drawn frame the place.
    Frame rest = FrameOf(o.localToWorld(), {-h.x, -h.y}, {h.x, h.y});
    Frame f = FrameOf(o.drawnToWorld(), {-h.x, -h.y}, {h.x, h.y});
    if (!im.resource.empty() && !(p->drawing && p->drawing->sliced)) {
        p = Sharpen(im.resource, p, {Length(rest.u) * scale_, Length(rest.v) * scale_});
        if (!p) return;
    }
    gl::Cut cut = im.filled ? CutFor(im.fillMethod) : gl::Cut::None;
    // An image that is not filled ignores its fillAmount and is shown whole.
    float amount = im.filled ? im.fillAmount : 1.0f;
    for (const bool shadow : {true, false}) {
        if (shadow && !(o.touchShadow > 0)) continue;
        Frame at = shadow ? LiftShadow(f) : f;
        Color c = shadow ? LiftShadowTint(o, tint) : tint;
        // The image's rectangle is in reference pixels; a drawing's insets are in units.
        if (p->drawing && p->drawing->sliced)
            DrawSliced(*p, at, {2 * h.x, 2 * h.y}, kPixelsPerUnit, c, gl::Stencil::Off, cut, im.fillOrigin,
                       amount);
        else
            DrawWhole(*p, at, c, !im.resource.empty() && !im.filled, gl::Stencil::Off, cut, im.fillOrigin,
                      amount);
    }
}

void SceneRenderer::DrawText(const Object& o, bool underCanvas) {
    const Text& tx = *o.text;
    // The negated comparison also turns away a font size that is NaN.
    if (!tx.enabled || tx.text.empty() || tx.color.a <= 0 || !(tx.fontSize > 0)) return;
    const Affine& m = o.drawnToWorld();
    float s = AxisScale(m);  // world units per local unit
    if (!(s > 0)) return;
    float refPerLocal = s * kPixelsPerUnit;
    // Under a canvas the font size counts in local units: at a world scale of 0.01, with 100
    // pixels per unit, a size of 40 is 40 reference pixels. In the world it counts in reference
    // pixels at scale 1.
    float fontRef = tx.fontSize * (underCanvas ? refPerLocal : s);
    // From here on sizes are in pixels of the target, so text is baked for the window's real
    // resolution.
    float wanted = std::clamp(fontRef * scale_, 4.0f, 400.0f);
    int px = BakedTextPixels(static_cast<int>(std::lround(wanted)));
    // How much larger the baked text is than the text wanted. The wrap width is enlarged by the
    // same factor so that lines break where they would at the wanted size, and localPerPixel takes
    // it out again.
    float bakedPerWanted = static_cast<float>(px) / wanted;
    int wrap = o.size.x > 0 ? static_cast<int>(o.size.x * refPerLocal * scale_ * bakedPerWanted) : 0;
    Picture* p = TextPictureFor(tx.text, px, std::max(wrap, 0), tx.align);
    if (!p) return;
    // With all scales at 1, a wanted size of 27 baked at 29 makes a bitmap of 290 pixels 270 local
    // units wide.
    float localPerPixel = 1.0f / (scale_ * refPerLocal * bakedPerWanted);
    float w = static_cast<float>(p->width) * localPerPixel, h = static_cast<float>(p->height) * localPerPixel;
    // Centred unless the object has a width to align to; then the text touches that box's left or
    // right side.
    float x0 = -w / 2;
    if (o.size.x > 0 && tx.align < 0) x0 = -o.size.x / 2;
    if (o.size.x > 0 && tx.align > 0) x0 = o.size.x / 2 - w;
    DrawWhole(*p, FrameOf(m, {x0, -h / 2}, {x0 + w, h / 2}), tx.color, false, gl::Stencil::Off);
}

void SceneRenderer::DrawParticles(const Object& o) {
    const ParticleEffect& pe = *o.particles;
    // No particle is stored. Each one's place, size and fade are worked out afresh from the
    // elapsed time and its hash, so any moment can be drawn without having run those before it.
    if (!pe.playing) return;
    const art::ParticleStyle* style = art::Current().FindParticles(pe.effect);
    if (!style) {
        Warn("@fx" + pe.effect, "drawing: particle effect '" + pe.effect + "' is not in assets/ui.json");
        return;
    }
    // Built once per style and kept under its address; Draw clears them when the manifests change.
    // Shape keys name only the shape, so effects with the same shape share a texture.
    std::vector<std::string>& keys = particleKeys_[style];
    if (keys.empty()) {
        if (style->glyphs.empty()) keys.push_back("@particle:" + style->shape);
        for (const std::string& g : style->glyphs) keys.push_back("@glyph:" + g);
    }
    // A burst has the size its effect gives it, times the object's own scale: a parent's scale (the bath's
    // 0.01 root, a canvas) does not shrink it to nothing.
    float scale = std::min(std::fabs(o.localScale().x), 10.0f);
    if (!(scale > 0)) return;
    float duration = std::max(pe.duration, 0.05f);
    float life = duration * style->lifetime;
    Vec3 origin = o.worldPosition();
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
            // How often the particle has been reborn. Elapsed 3, birth 0.5 and duration 2 give
            // cycle 1 and age 0.5. The cycle enters the hash, so each life takes another path.
            cycle = static_cast<std::uint32_t>(since / duration);
            age = since - cycle * static_cast<double>(duration);
        }
        // A lifetime share below 1 leaves a pause before a looping particle is born again.
        if (age >= life) continue;
        float t = static_cast<float>(age);
        // The hash is centred on zero, so directions spread evenly to both sides. Seven salts are
        // set aside per cycle and four are used, so cycles do not share numbers.
        float dirDeg = style->direction + (Hash01(id, n, cycle * 7 + 1) - 0.5f) * style->spread;
        float speed = style->speed * (0.45f + 0.55f * Hash01(id, n, cycle * 7 + 2)) * scale;
        float dir = dirDeg * kDegToRad;
        // Straight flight plus half of gravity times time squared. It depends on the age alone,
        // not on the frame rate.
        Vec2 pos{origin.x + std::cos(dir) * speed * t,
                 origin.y + std::sin(dir) * speed * t + 0.5f * style->gravity * scale * t * t};
        float size = style->size * scale * (0.6f + 0.6f * Hash01(id, n, cycle * 7 + 3));
        float k = t / life;
        // Grows to full size over the first 12 % of its life and fades over the last 40 %: at k =
        // 0.8 the alpha is 0.5.
        float grow = std::min(1.0f, k / 0.12f);
        float alpha = k > 0.6f ? 1 - (k - 0.6f) / 0.4f : 1.0f;
        float rot = Hash01(id, n, cycle * 7 + 4) * 360 + style->spin * t;

        const std::string& key = keys[n % keys.size()];
        // Looked up here first, because calling Synthetic would mean building a drawing for each
        // particle in each frame.
        auto found = pictures_.find(key);
        Picture* tex = nullptr;
        if (found != pictures_.end()) {
            found->second.lastFrame = frame_;
            tex = &found->second;
        } else {
            tex = Synthetic(key, ParticleDrawing(*style, n));
        }
        if (!tex) continue;
        Color tint = pe.color;
        if (!style->colors.empty()) tint = Multiply(tint, style->colors[n % style->colors.size()]);
        tint.a *= alpha;
        // The height follows the picture's proportions, so a confetti piece of 1 x 0.55 stays
        // flat.
        Affine m = Affine::FromTrs({pos.x, pos.y, 0}, rot,
                                   {size * grow, size * grow * tex->size.y / tex->size.x, 1});
        DrawWhole(*tex, FrameOf(m, {-0.5f, -0.5f}, {0.5f, 0.5f}), tint, true, gl::Stencil::Off);
    }
}

void SceneRenderer::DrawPixels(const Object& o) {
    const PixelImage& px = *o.pixels;
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // numbers.
    const std::size_t bytes = static_cast<std::size_t>(std::max(px.width, 0)) * std::max(px.height, 0) * 4;
    // Version 0 counts as no picture yet. A buffer shorter than the size claims is refused, since
    // the loop below would read past its end.
    if (!px.enabled || px.version == 0 || px.width <= 0 || px.height <= 0 || px.rgba.size() < bytes) return;
    PixelTexture& t = pixelTextures_[o.id()];
    Picture& p = t.picture;
    // A texture has a fixed size, so a change of size needs a new one.
    if (p.texture && (p.width != px.width || p.height != px.height)) {
        batch_.DestroyTexture(p.texture);
        p.texture = {};
    }
    if (!p.texture) {
        p.texture = batch_.CreateTexture(px.width, px.height);
        if (!p.texture) {
            // t and p refer into this entry and are gone after the erase, so the method has to
            // return.
            pixelTextures_.erase(o.id());
            Warn("@pixels", "drawing: no texture for the pixels of '" + o.Path() + "'");
            return;
        }
        p.width = px.width;
        p.height = px.height;
        t.version = 0;  // nothing uploaded yet
    }
    // Pixels are uploaded only when the version differs, so whoever changes them must also change
    // the version. Scaling, moving or redrawing costs no upload.
    if (t.version != px.version) {
        scratch_.resize(bytes);
        for (std::size_t i = 0; i < bytes; i += 4) {
            const std::uint8_t a = px.rgba[i + 3];
            for (std::size_t c = 0; c < 3; ++c)
                scratch_[i + c] = static_cast<std::uint8_t>((px.rgba[i + c] * a + 127) / 255);
            scratch_[i + 3] = a;
        }
        batch_.Upload(p.texture, 0, 0, px.width, px.height, scratch_.data());
        t.version = px.version;
    }
    // Without the stamp ReleaseUnused would free the texture even though it was just drawn.
    p.lastFrame = frame_;
    Vec2 h{px.size.x / 2, px.size.y / 2};
    DrawWhole(p, FrameOf(o.drawnToWorld(), {-h.x, -h.y}, {h.x, h.y}), Color{1, 1, 1, 1}, false,
              gl::Stencil::Off);
}

void SceneRenderer::DrawCanvasTree(const World& world, const Object& o) {
    if (!o.activeInHierarchy()) return;
    // An object's own parts are drawn in this fixed order and its children above them; sorting
    // orders of objects inside a canvas are not looked at.
    if (o.image) DrawImage(o);
    if (o.pixels) DrawPixels(o);
    if (o.sprite) DrawSprite(o);
    if (o.text) DrawText(o, true);
    if (o.particles) DrawParticles(o);
    for (ObjectId c : o.children())
        if (const Object* child = world.Get(c)) DrawCanvasTree(world, *child);
}

void SceneRenderer::FillRect(float x, float y, float w, float h, Color c) {
    // The position is given in reference pixels with y down, so the frame is written directly and
    // no world transform is involved.
    if (Picture* white = White()) DrawWhole(*white, {{x, y}, {w, 0}, {0, h}}, c, false, gl::Stencil::Off);
}

void SceneRenderer::DrawLabel(const std::string& text, float size, Vec2 center, Color c) {
    // Baked at the exact size, without the steps of BakedTextPixels. At a scale of 0.5 a size of
    // 44 is baked at 22 pixels, and dividing by the scale gives the reference size back.
    int px = std::clamp(static_cast<int>(std::lround(size * scale_)), 4, 400);
    Picture* p = TextPictureFor(text, px, 0, 0);
    if (!p) return;
    float w = static_cast<float>(p->width) / scale_, h = static_cast<float>(p->height) / scale_;
    DrawWhole(*p, {{center.x - w / 2, center.y - h / 2}, {w, 0}, {0, h}}, c, false, gl::Stencil::Off);
}

void SceneRenderer::DrawAds(const AdOverlay& ads) {
    const art::Look& look = art::Current().look();
    // The palette's colour when it has one of that name, otherwise the default, so adverts can be
    // drawn with an empty look.
    auto pal = [&](const char* name, Color def) {
        auto it = look.palette.find(name);
        return it == look.palette.end() ? def : it->second;
    };
    Color ink = pal("ink", {0.25f, 0.22f, 0.35f, 1});
    Color card = pal("white", {1, 1, 1, 1});
    Color accent = pal("sky", {0.55f, 0.78f, 0.98f, 1});
    AdOverlayLayout layout = GetAdOverlayLayout();
    auto closeButton = [&]() {
        // Built only when it is not cached yet, like the particles, and shared by both kinds of
        // full-screen advert.
        auto found = pictures_.find("@ad:close");
        Picture* t = nullptr;
        if (found != pictures_.end()) {
            t = &found->second;
            t->lastFrame = frame_;
        } else {
            art::Drawing d = ShapeDrawing(art::Layer::Kind::Ellipse, Color{0.2f, 0.2f, 0.25f, 0.85f},
                                          Color{1, 1, 1, 1}, 0.05f);
            art::Layer x;
            x.kind = art::Layer::Kind::Text;
            x.glyph = "X";
            // The letter gets the middle half of the button's box in both directions.
            x.box[0] = x.box[1] = 0.25f;
            x.box[2] = x.box[3] = 0.75f;
            x.fill = art::Paint{art::Paint::Kind::Solid, {Color{1, 1, 1, 1}}, 90};
            d.layers.push_back(x);
            t = Synthetic("@ad:close", d);
        }
        if (!t) return;
        float r = layout.closeRadius;
        DrawWhole(*t, {{layout.closeX - r, layout.closeY - r}, {2 * r, 0}, {0, 2 * r}}, Color{}, true,
                  gl::Stencil::Off);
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
            // Rounded up, so 2.1 seconds reads as 3 and 0 is not shown while time remains.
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
        // The interstitial shows its close button at once; this one only when it may be closed.
        if (ads.rewardedClosable) closeButton();
    }
}

void SceneRenderer::Draw(const World& world, const gl::Target& target, const AdOverlay* ads) {
    if (!ready_) return;
    // Advanced before anything is drawn, so each stamp made below carries the new number.
    ++frame_;
    if (manifestGeneration_ != art::Generation()) {
        // New manifests: every picture may have changed, and the drawings they point at are gone.
        for (auto& [key, p] : pictures_)
            if (p.page < 0) batch_.DestroyTexture(p.texture);
        pictures_.clear();
        for (Page& pg : pages_) batch_.DestroyTexture(pg.texture);
        pages_.clear();
        particleKeys_.clear();
        manifestGeneration_ = art::Generation();
    }
    // Target pixels per reference pixel. Text sizes and Sharpen depend on it, so it is set before
    // any drawing.
    scale_ = Letterbox::Fit(target.width, target.height).scale;
    const art::Look& look = art::Current().look();
    batch_.Begin(target, look.bars, look.clear);

    items_.clear();
    canvases_.clear();
    masks_.clear();
    walk_ = 0;
    for (ObjectId r : world.roots())
        if (const Object* o = world.Get(r)) Collect(world, *o, false);
    // Must come before the sprites, whose stencil tests read what is written here.
    if (!masks_.empty()) WriteMasks();

    // The world: sprites by sorting order, then the order of the hierarchy walk; effects above them.
    auto byOrder = [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.order != b.order) return a.order < b.order;
        return a.walk < b.walk;
    };
    std::sort(items_.begin(), items_.end(), byOrder);
    for (const Item& it : items_) {
        // The groups are sorted first, so all that follow are bursts too.
        if (it.group == 2) break;  // bursts come after the canvases
        if (it.group == 1)
            DrawParticles(*it.object);
        else if (it.text)
            DrawText(*it.object, false);
        else if (it.pixels)
            DrawPixels(*it.object);
        else
            DrawSprite(*it.object);
    }
    // UI canvases above the world, each by its own sorting order; inside, the hierarchy decides.
    std::sort(canvases_.begin(), canvases_.end(), byOrder);
    for (const Item& c : canvases_) DrawCanvasTree(world, *c.object);
    for (const Item& it : items_)
        if (it.group == 2) DrawParticles(*it.object);

    // Last, so adverts lie over everything in the game.
    if (ads) DrawAds(*ads);
    batch_.End();
}

// Meant to follow a Draw: what was not stamped in the latest frame is freed, and what is on screen
// stays.
void SceneRenderer::ReleaseUnused() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.lastFrame < frame_) {
            // The page's balance is settled while the entry still exists; the page check further
            // down relies on it.
            ForgetPicture(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pixelTextures_.begin(); it != pixelTextures_.end();) {
        if (it->second.picture.lastFrame < frame_) {
            batch_.DestroyTexture(it->second.picture.texture);
            it = pixelTextures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.picture.lastFrame < frame_) {
            batch_.DestroyTexture(it->second.picture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // A page with less than half of its area alive is emptied: its live pictures are made again when next
    // drawn, so pages do not fill with holes across activities.
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        Page& page = pages_[i];
        // A page with 1,000,000 used and 400,000 alive is emptied; with 500,000 alive it stays. A
        // page that has had nothing added compares 0 with 0 and stays as well.
        if (!page.texture || page.liveArea * 2 >= page.packer.usedArea()) continue;
        // Erased without ForgetPicture, because the whole page and its counts are replaced just
        // below.
        for (auto it = pictures_.begin(); it != pictures_.end();)
            it = it->second.page == i ? pictures_.erase(it) : std::next(it);
        batch_.DestroyTexture(page.texture);
        // The slot stays in the list, empty, since removing it would shift the page numbers stored
        // in other pictures. PlaceInPage fills it again.
        page = Page{{}, ShelfPacker(pageSize_, pageSize_), 0};
    }
}

}  // namespace cc::draw
