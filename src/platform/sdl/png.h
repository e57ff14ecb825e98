#pragma once
// Reading PNG files into plain pixels (sprite overrides, and tests that look at screenshots).
#include <string>

#include "platform/sdl/raster.h"

namespace cc::art {

/// Reads a PNG (or any picture SDL_image knows) as straight-alpha RGBA. False with a message.
bool ReadPicture(const std::string& path, RgbaImage& out, std::string& error);

}  // namespace cc::art
