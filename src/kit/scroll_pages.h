#pragma once
// A paging scroll view: let go between two pages, the content glides to the nearer one; the page
// buttons turn one page at a time. On the scroll view's object, with the page width in the content's
// units (reference pixels under a canvas); page 1 is the content at its scroll view's `max.x`, page n
// lies (n - 1) widths further left.
//
//   {"name": "Shelf", "scroll": {"content": "Canvas/Shelf/Content", "min": [-779, 0], "max": [1141, 0]},
//    "components": [{"type": "ScrollPages", "pageWidth": 1920, "pages": 2}]}
//   {"name": "PageRight", "button": {"onClick": [{"target": "Canvas/Shelf", "call":
//   "ScrollPages.NextPage"}]}}
//
// While the scroll view is disabled (a tool held over it pauses it) the pages keep still.
#include "platform/motion/motion.h"
#include "platform/scene/component.h"

namespace game::kit {

class ScrollPages : public cc::Component {
  public:
    float pageWidth = 1920;
    int pages = 1;
    float glideSeconds = 0.3f;
    int page = 1;  ///< the page the content rests on (or glides to)

    void Update() override;
    void NextPage();
    void PreviousPage();

    /// The content's x on page n (1-based), or NaN when the view has no content.
    float StopOf(int n) const;
    /// The page nearest to the content's x now.
    int NearestPage() const;
    std::vector<std::string> Problems() const override;

  private:
    int RestingPage() const;
    void GlideTo(int n);
    cc::TweenId glide_;
};

}  // namespace game::kit
