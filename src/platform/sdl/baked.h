#pragma once
// The art set's pictures as the build baked them: the Fluent Emoji SVGs that "svg" layers of sprites.json
// name, drawn by librsvg at the largest size the manifest draws them and packed into PNG atlas pages with
// an index (tools/bake/). Internal to the front end.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/manifest.h"
#include "platform/sdl/raster.h"

namespace cc::art {

class BakedPictures {
  public:
    /// Reads `dir`/fluent.json and remembers its pages. False with a message when it is missing or malformed.
    bool Load(const std::string& dir, std::string& error);
    bool Has(std::string_view name) const { return index_.find(name) != index_.end(); }
    /// The picture's pixels (straight RGBA). A page is read when first needed and kept until Forget().
    bool Get(std::string_view name, RgbaImage& out, std::string& error);
    /// Drops the decoded pages.
    void Forget() { decoded_.clear(); }
    const std::string& dir() const { return dir_; }
    std::size_t size() const { return index_.size(); }

  private:
    struct Entry {
        int page = 0, x = 0, y = 0, width = 0, height = 0;
    };
    std::string dir_;
    std::vector<std::string> pages_;
    std::map<std::string, Entry, std::less<>> index_;
    std::map<int, RgbaImage> decoded_;
};

/// The baked pictures in force (LoadAssets finds them beside the manifests or in the build tree).
BakedPictures& Baked();

/// The pictures of the art set that drawings of `m` use, with the largest size in pixels each is drawn at
/// (its layer's box at the drawing's raster scale).
std::map<std::string, int> PicturesUsed(const Manifests& m);

/// "drawing: picture" for each picture a drawing uses that `baked` lacks. Empty when all are there.
std::vector<std::string> MissingPictures(const Manifests& m, const BakedPictures& baked);

}  // namespace cc::art
