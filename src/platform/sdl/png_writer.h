#pragma once
// Writing the picture as a PNG quickly: screenshots are opaque, so RGB rows, unfiltered, deflated at a
// low level (a 1920 x 1080 frame in about 15 ms, where a general encoder's default takes 60 to 80).
#include <cstdint>
#include <string>
#include <vector>

namespace cc::art {

/// Writes `rgba` rows (top first, alpha ignored) as an 8-bit RGB PNG; missing folders of `path` are made.
/// `work` is reused between calls. False with a message naming the file when it cannot be written whole.
bool WriteOpaquePng(const std::string& path, const std::uint8_t* rgba, int width, int height,
                    std::vector<std::uint8_t>& work, std::string& error);
/// The same with the alpha channel kept (RGBA PNG), for pictures that are not opaque (the baked art).
bool WriteRgbaPng(const std::string& path, const std::uint8_t* rgba, int width, int height,
                  std::vector<std::uint8_t>& work, std::string& error);

}  // namespace cc::art
