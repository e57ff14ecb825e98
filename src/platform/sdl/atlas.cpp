#include "platform/sdl/atlas.h"

namespace cc::draw {

bool ShelfPacker::Add(int width, int height, AtlasRect& out) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        // A shelf much taller than the picture would waste most of the row: leave it to taller ones.
        if (s.height < height || s.filled + width > width_ || s.height > height * 2 + 8) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        if (top_ + height > height_) return false;
        shelves_.push_back({top_, height, 0});
        top_ += height;
        best = &shelves_.back();
    }
    out = {best->filled, best->y, width, height};
    best->filled += width;
    used_ += static_cast<long>(width) * height;
    return true;
}

void ShelfPacker::Reset() {
    shelves_.clear();
    top_ = 0;
    used_ = 0;
}

}  // namespace cc::draw
