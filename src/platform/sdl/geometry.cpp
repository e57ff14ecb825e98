/*
 * Fits the fixed-size reference picture into a window with one uniform scale and equal bars, and
 * maps window points back into it.
 */
#include "platform/sdl/geometry.h"

#include <algorithm>

#include "platform/units.h"

namespace cc::draw {

Letterbox Letterbox::Fit(int w, int h) {
    Letterbox l;
    // Sizes below 1 count as 1, so the scale stays positive and ToReference can divide by it.
    float fw = static_cast<float>(std::max(w, 1)), fh = static_cast<float>(std::max(h, 1));
    l.scale = std::min(fw / kReferenceWidth, fh / kReferenceHeight);
    l.offsetX = (fw - kReferenceWidth * l.scale) / 2;
    l.offsetY = (fh - kReferenceHeight * l.scale) / 2;
    return l;
}

Vec2 Letterbox::ToReference(Vec2 w) const {
    Vec2 r{(w.x - offsetX) / scale, (w.y - offsetY) / scale};
    return {std::clamp(r.x, 0.0f, kReferenceWidth), std::clamp(r.y, 0.0f, kReferenceHeight)};
}

}  // namespace cc::draw
