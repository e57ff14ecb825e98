#pragma once
// Turns a drawing of the sprite manifest into pixels: anti-aliased shapes from distance fields, gradients,
// soft shadows, tiled repeats and emoji or text glyphs. Pure computation, so it is tested without a display.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/manifest.h"

namespace cc::art {

/// Straight-alpha RGBA, 8 bits per channel, rows top to bottom.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4
    /// Margin around the drawing's own box (for shadows), in pixels on each side.
    int pad = 0;
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// Renders what a layer names about `pixelHeight` tall: an emoji or text in the game's font (`kind` Emoji
/// or Text, UTF-8), a picture of the art set (`kind` Picture, its name) or another drawing of the manifest
/// (`kind` Drawing, its name). False when nothing can draw it.
using GlyphSource =
    std::function<bool(const std::string& name, Layer::Kind kind, int pixelHeight, RgbaImage& out)>;

/// Pixels per unit a drawing is first made at: 100 (the reference screen), less when its longer side would
/// pass `maxSide` pixels.
float RasterScale(const Drawing& d, int maxSide = 2048);

/// Rasterises the layers of `d` at `pixelsPerUnit` (0: RasterScale(d)). Layers whose glyphs cannot be
/// drawn are skipped (and reported through `missingGlyph`).
RgbaImage Rasterise(const Drawing& d, const GlyphSource& glyphs, std::string* missingGlyph = nullptr,
                    float pixelsPerUnit = 0);

/// The drawing of the manifest in force called `name`, made `pixelHeight` tall without its shadow margin: a
/// `drawing` layer inside another drawing. False when there is no such drawing (the manifest refuses cycles).
bool RasteriseNested(const std::string& name, int pixelHeight, const GlyphSource& glyphs, RgbaImage& out);

/// The clear "missing" marker: a magenta and dark checkerboard with a white cross.
RgbaImage MissingMarker(int side = 64);

}  // namespace cc::art
