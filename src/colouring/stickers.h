#pragma once
// What the colouring scenes share: the painting canvas's paint layer mask, stickers made from a template
// that glide onto the picture and then become drag tools, and the sticker drag tools themselves, which stay
// where they are dropped and switch painting off while held.
#include <optional>
#include <string>

#include "kit/drag_tool_component.h"
#include "platform/motion/motion.h"
#include "platform/paint/painting.h"
#include "platform/scene/world.h"

namespace game::colouring {

/// The paint layer mask of the scene's painting canvas (1: the finger paints, 0: no painting).
void SetPaintLayerMask(int mask);
int PaintLayerMask();
cc::PaintCanvas* Canvas();

/// A tray that drops in: to `over` in `first` seconds, then to `rest` in `second`, both linear (local).
void DropTray(const cc::ObjectRef& tray, cc::Vec3 over, float first, cc::Vec3 rest, float second);

/// Where a new sticker glides to: local x and y drawn from these ranges, at depth z, over `seconds`.
struct StickerArrival {
    float xMin, xMax, yMin, yMax, z;
    float seconds;
};

/// A copy of `sticker` at world (5.33, 1.85, 0) named "Sticker" + number, showing `sprite`, gliding to a
/// random place; once there (and 0.001 s later) it gets a box touch shape and the drag tool T. Returns
/// the copy, or nullptr (logged) when the template is gone.
template <class T>
cc::Object* PlaceSticker(cc::Component& owner, const cc::ObjectRef& sticker, int number,
                         const std::string& sprite, const StickerArrival& to);
cc::Object* CopySticker(const cc::ObjectRef& sticker, int number, const std::string& sprite);
void GlideSticker(cc::Component& owner, cc::Object& copy, const StickerArrival& to,
                  std::function<void(cc::Object&)> arrived);

/// A sticker on the picture: stays where it is dropped, switches painting off while held and back on when
/// dropped (or taken away while held). The sticker named "Juicer" swaps its two arrows while held.
class StickerTool : public kit::DragToolComponent {
  protected:
    /// `z`: the depth the sticker is held at; `bounds`: its local position is held within them.
    struct Bounds {
        float minX, maxX, minY, maxY;
    };
    StickerTool(float z, std::optional<Bounds> bounds);

    void Pressed(const cc::PointerEvent&) override;
    void Dragged() override;
    void Released() override;
    void Abandoned() override;

  private:
    void Arrows(bool held);
    float z_;
    std::optional<Bounds> bounds_;
};

template <class T>
cc::Object* PlaceSticker(cc::Component& owner, const cc::ObjectRef& sticker, int number,
                         const std::string& sprite, const StickerArrival& to) {
    cc::Object* copy = CopySticker(sticker, number, sprite);
    if (!copy) return nullptr;
    GlideSticker(owner, *copy, to, [](cc::Object& o) {
        cc::Vec2 size =
            o.sprite && (o.sprite->size.x != 0 || o.sprite->size.y != 0) ? o.sprite->size : cc::Vec2{1, 1};
        kit::MakeTool<T>(o, {size.x, size.y, 1});
    });
    return copy;
}

}  // namespace game::colouring
