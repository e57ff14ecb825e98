/*
 * Keeps one process-wide source in a function-local static, built on first use and replaced whole.
 */
#include "platform/paint/line_art.h"

namespace cc::paint {

namespace {
LineArtSource& Source() {
    static LineArtSource s;
    return s;
}
}  // namespace

void SetLineArtSource(LineArtSource source) {
    Source() = std::move(source);
}

const LineArtSource& CurrentLineArtSource() {
    return Source();
}

}  // namespace cc::paint
