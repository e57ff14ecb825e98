/*
 * Snaps a scroll view's content to whole pages. Once no finger is down and no glide is running,
 * Update finds the nearest page and glides there if the content is off its stop. The page buttons
 * use the same GlideTo, which keeps `page` and the single running tween `glide_` in step.
 */
#include "kit/scroll_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/input.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game::kit {

CC_REGISTER_COMPONENT(ScrollPages) {
    r.Field("pageWidth", &ScrollPages::pageWidth)
        .Field("pages", &ScrollPages::pages)
        .Field("glideSeconds", &ScrollPages::glideSeconds)
        .Field("page", &ScrollPages::page)
        .Op("NextPage", &ScrollPages::NextPage)
        .Op("PreviousPage", &ScrollPages::PreviousPage);
}

namespace {
cc::Object* ContentOf(const cc::Object& view) {
    return view.scroll ? view.world().Get(view.scroll->content) : nullptr;
}
}  // namespace

// Page 1 sits at `contentMax.x` and each further page one width lower: with a maximum of 1141 and
// a width of 1920, page 2 stops at -779. Numbers outside the pages are clamped.
float ScrollPages::StopOf(int n) const {
    const cc::Object& view = object();
    if (!ContentOf(view)) return std::numeric_limits<float>::quiet_NaN();
    return view.scroll->contentMax.x -
           static_cast<float>(std::clamp(n, 1, std::max(1, pages)) - 1) * pageWidth;
}

int ScrollPages::NearestPage() const {
    const cc::Object* content = ContentOf(object());
    if (!content || !(pageWidth > 0)) return 1;
    // With the same 1141 and 1920, content at x 0 gives 0.59, which rounds to 1 and so page 2; at
    // x 300 it gives 0.44, page 1.
    float k = std::round((object().scroll->contentMax.x - content->localPosition().x) / pageWidth);
    return std::clamp(static_cast<int>(k) + 1, 1, std::max(1, pages));
}

void ScrollPages::GlideTo(int n) {
    cc::Object* content = ContentOf(object());
    if (!content) return;
    // Set when the glide starts, not when it ends, since RestingPage reads it on the way. Clamping
    // makes a tap past the last page glide to the last page.
    page = std::clamp(n, 1, std::max(1, pages));
    cc::Motion& motion = cc::Runtime::Current()->motion();
    // The old glide must go first, or two tweens would pull the same x to different stops.
    motion.Kill(glide_);
    glide_ = motion.MoveX(*content, StopOf(page), glideSeconds).Ease(cc::Easing::OutQuad);
}

void ScrollPages::Update() {
    const cc::Object& view = object();
    cc::Object* content = ContentOf(view);
    if (!content || !view.scroll->enabled || !(pageWidth > 0)) return;
    cc::Runtime& rt = *cc::Runtime::Current();
    cc::Motion& motion = rt.motion();
    if (rt.input().held()) {
        // The finger takes the content over from a glide under way.
        if (rt.input().wentDown() && motion.IsActive(glide_)) motion.Kill(glide_);
        return;
    }
    // A glide under way is left alone; restarting it each frame would keep it from finishing.
    if (motion.IsActive(glide_)) return;
    int nearest = NearestPage();
    // Half a unit of tolerance keeps small rounding differences from starting glide after glide on
    // a resting page.
    if (std::fabs(content->localPosition().x - StopOf(nearest)) > 0.5f) GlideTo(nearest);
}

int ScrollPages::RestingPage() const {
    // Mid-glide the page it glides to counts, so two quick taps turn two pages.
    return cc::Runtime::Current()->motion().IsActive(glide_) ? page : NearestPage();
}

void ScrollPages::NextPage() {
    if (object().scroll && object().scroll->enabled) GlideTo(RestingPage() + 1);
}

void ScrollPages::PreviousPage() {
    if (object().scroll && object().scroll->enabled) GlideTo(RestingPage() - 1);
}

std::vector<std::string> ScrollPages::Problems() const {
    std::vector<std::string> problems;
    const cc::Object& view = object();
    if (!ContentOf(view))
        problems.push_back("ScrollPages: '" + view.Path() + "' has no scroll view with content");
    // Written as a negated comparison so that a NaN width is reported too. The next test wants the
    // limits to span one width less than the page count: two pages of 1920 need 1141 - (-779) =
    // 1920.
    if (!(pageWidth > 0) || pages < 1)
        problems.push_back("ScrollPages: '" + view.Path() +
                           "' needs a page width above 0 and a page or more");
    else if (view.scroll && std::fabs(view.scroll->contentMax.x - view.scroll->contentMin.x -
                                      (pages - 1) * pageWidth) > 0.5f)
        problems.push_back("ScrollPages: '" + view.Path() +
                           "': its scroll limits must span its pages exactly");
    return problems;
}

}  // namespace game::kit
