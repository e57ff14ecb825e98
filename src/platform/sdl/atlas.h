#pragma once
// Packing pictures into atlas pages, so that a scene's sprites share a few textures and draw in few
// batches. Pure computation, tested without a display.
#include <vector>

namespace cc::draw {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Places rectangles in rows ("shelves") from the top of a page down. A rectangle goes on the lowest-waste
/// shelf it fits; a new shelf opens below the last when none does.
class ShelfPacker {
  public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}
    /// Finds room for a `width` x `height` rectangle. False when the page has none.
    bool Add(int width, int height, AtlasRect& out);
    /// Forgets every placement (the page is empty again).
    void Reset();
    /// Pixels handed out so far (what eviction compares the live pictures with).
    long usedArea() const { return used_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Shelf {
        int y, height, filled;
    };
    std::vector<Shelf> shelves_;
    int width_, height_;
    int top_ = 0;  ///< first row below the last shelf
    long used_ = 0;
};

}  // namespace cc::draw
