#pragma once
// Where a painting's outlines come from. The line drawings are pictures of the sprite manifest, which only
// the front end can draw; it installs a source here when it loads the art, and the painting canvas asks it
// for the alpha of a drawing fitted into its pixels. Without a source (bare tests) a canvas is bare paper.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cc::paint {

struct LineArtSource {
    /// Whether a drawing of that name exists.
    std::function<bool(std::string_view name)> known;
    /// The drawing fitted and centred into width x height pixels: one alpha byte per pixel, rows from the
    /// top. False when it cannot be drawn.
    std::function<bool(const std::string& name, int width, int height, std::vector<std::uint8_t>& alpha)>
        draw;
};

void SetLineArtSource(LineArtSource source);
const LineArtSource& CurrentLineArtSource();

}  // namespace cc::paint
