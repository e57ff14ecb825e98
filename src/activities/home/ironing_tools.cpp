/*
 * Turns tool movements into ironing progress, and reports a finished garment to IronScene through
 * DressOut. IronDrag and ShowerDrag1 only switch effects and hints as a tool is used. The progress
 * comes from two alternative targets: DrawablePressing copies pixels from a smooth picture into a
 * writable one and counts them, while DressColl lowers the alpha of an overlay step by step. Both
 * react in Pressing to the object they meet and keep their own mark for finished, so one garment
 * is reported once. The scene is reached through its instance handle, which is tested for null at
 * each use.
 */
#include "activities/home/ironing_tools.h"

#include "activities/home/ironing.h"
#include "kit/feedback.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/physics/physics.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

cc::Handle<DrawablePressing> DrawablePressing::instance;
cc::Handle<DressColl> DressColl::instance;
// Static, so one width applies to every pressed garment; BrushAt hands it to both stamping calls.
int DrawablePressing::Pen_Width = 20;
cc::Color DrawablePressing::Pen_Colour{1, 0, 0, 1};

CC_REGISTER_COMPONENT(IronDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(ShowerDrag1) {
    kit::RegisterToolFields(r);
    r.Field("Watr", &ShowerDrag1::Watr);
}
// Start resets count, finished, percentage and totalNumOfPixels, so values for these four in the
// scene data do not last.
CC_REGISTER_COMPONENT(DrawablePressing) {
    r.Field("Drawing_Layers", &DrawablePressing::Drawing_Layers)
        .Field("Reset_Canvas_On_Play", &DrawablePressing::Reset_Canvas_On_Play)
        .Field("BarFill", &DrawablePressing::BarFill)
        .Field("defaultImage", &DrawablePressing::defaultImage)
        .Field("referenceImage", &DrawablePressing::referenceImage)
        .Field("pixelsPerUnit", &DrawablePressing::pixelsPerUnit)
        .Field("Bar", &DrawablePressing::Bar)
        .Field("totalNumOfPixels", &DrawablePressing::totalNumOfPixels)
        .Field("count", &DrawablePressing::count)
        .Field("percentage", &DrawablePressing::percentage)
        .Field("finished", &DrawablePressing::finished);
    r.Op("ChangePenPattern", &DrawablePressing::ChangePenPattern)
        .Op("GetNumberOfPixelToChange", &DrawablePressing::GetNumberOfPixelToChange)
        .Op("ResetCanvas", &DrawablePressing::ResetCanvas)
        .Op("SetReferenceImageComplete", &DrawablePressing::SetReferenceImageComplete);
}
CC_REGISTER_COMPONENT(DressColl) {
    r.Field("Bar", &DressColl::Bar)
        .Field("steam", &DressColl::steam)
        .Field("Ironsound", &DressColl::Ironsound)
        .Field("BarFill", &DressColl::BarFill)
        .Field("count", &DressColl::count);
}

namespace {
constexpr cc::Color kOpaque{1, 1, 1, 1};
constexpr cc::Color kClear{1, 1, 1, 0};
constexpr int kBuzzMs = 50;

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

// Sound and particles are handled separately, so an object may carry either, both or neither, and
// null is accepted. Playing restarts the sound from its beginning.
void PlayOrStop(cc::Object* o, bool play) {
    if (!o) return;
    if (o->sound) play ? Rt().audio().PlayFromStart(*o) : Rt().audio().Stop(*o);
    if (o->particles) play ? Rt().particles().Play(*o) : Rt().particles().Stop(*o);
}

// Relies on the steam being the iron's first child, which IronScene::Problems checks.
cc::Object* Steam(cc::Object& iron) {
    return Rt().world().Get(iron.Child(0));
}
}  // namespace

// The iron ------------------------------------------------------------------------------------------

void IronDrag::Pressed(const cc::PointerEvent&) {
    // One component serves several tools and tells them apart by object name, so renaming such an
    // object in the scene silences its reactions.
    const std::string& name = object().name;
    IronScene* scene = IronScene::instance.get();
    if (name == "Iron") {
        if (scene) kit::SetActive(scene->ArrowPress, false);
        PlayOrStop(Steam(object()), true);
        if (scene) PlayOrStop(scene->PressSound.get(), true);
    } else if (name == "WashingPowder") {
        kit::TintNamed("Arrow", kOpaque);
    } else if (name == "shower") {
        kit::TintNamed("Arrow", kOpaque);
        kit::TintNamed("Arrow2", kClear);
    }
}

void IronDrag::Released() {
    const std::string& name = object().name;
    if (name == "shower") {
        kit::TintNamed("Arrow", kClear);
        kit::TintNamed("Arrow2", kOpaque);
    } else if (name == "Iron") {
        IronScene* scene = IronScene::instance.get();
        // The hint returns when the iron is let go with the garment unfinished. Abandoned leaves
        // it off, since DressCome shows it again for the next garment.
        if (scene) kit::SetActive(scene->ArrowPress, true);
        PlayOrStop(Steam(object()), false);
        if (scene) PlayOrStop(scene->PressSound.get(), false);
    } else if (name == "WashingPowder") {
        kit::TintNamed("Arrow", kClear);
    }
}

void IronDrag::Abandoned() {
    // Disarmed under the finger (the garment is done): the steam and the hiss end with the stroke.
    PlayOrStop(Steam(object()), false);
    if (IronScene* scene = IronScene::instance.get()) PlayOrStop(scene->PressSound.get(), false);
}

// The spray bottle ------------------------------------------------------------------------------------

void ShowerDrag1::Spray(bool on) {
    PlayOrStop(Watr.get(), on);
    // The bottle's own effect above works without an ironing scene; the shared spray and its sound
    // need one.
    if (IronScene* scene = IronScene::instance.get()) {
        PlayOrStop(scene->shower.get(), on);
        PlayOrStop(scene->ShowerSound.get(), on);
    }
}

// Pixel pressing --------------------------------------------------------------------------------------

bool DrawablePressing::NeedsPressing(cc::paint::Rgba now, cc::paint::Rgba smooth) {
    // Where the smooth picture is fully transparent there is nothing to press, whatever the
    // garment shows there. A pixel that already equals the smooth one does not count either.
    return smooth.a != 0 && now != smooth;
}

bool DrawablePressing::LoadPicture(const std::string& sprite, cc::paint::PixelTexture& into) const {
    // Each picture is requested at the same size and scale, so one x, y means the same spot in the
    // drawable, reference and default textures. Mark and the pixel count depend on that.
    if (into.Load(sprite, size_, pixelsPerUnit)) return true;
    cc::LogWarning("DrawablePressing on '" + object().Path() + "': no pixels for the picture '" + sprite +
                   "'");
    return false;
}

void DrawablePressing::Start() {
    instance = this;
    count = 0;
    finished = false;
    cc::Object& o = object();
    // Must come before the textures are made, since they are built at size_. Without a usable
    // sprite size the earlier value stays.
    if (o.sprite && o.sprite->size.x > 0 && o.sprite->size.y > 0) size_ = o.sprite->size;
    const std::string own = o.sprite ? o.sprite->resource : defaultImage;
    LoadPicture(own, drawable_texture);
    // Created first so that the reference has the garment's size even when referenceImage is
    // empty.
    referenceImageTexture.Create(size_, pixelsPerUnit);
    if (!referenceImage.empty()) LoadPicture(referenceImage[0], referenceImageTexture);
    LoadPicture(defaultImage, defaultImageTexture);
    if (Reset_Canvas_On_Play) drawable_texture.SetPixels(defaultImageTexture.Pixels());
    // The garment shows its writable copy from now on, where its sprite was.
    if (!o.pixels) o.pixels.emplace();
    o.pixels->sortingOrder = o.sprite ? o.sprite->sortingOrder : 0;
    if (o.sprite) o.sprite->enabled = false;
    Show();
    // Runs last because it compares the final drawable pixels, after a possible reset, with the
    // loaded reference.
    GetNumberOfPixelToChange();
}

void DrawablePressing::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void DrawablePressing::Show() {
    if (object().pixels) drawable_texture.Apply(*object().pixels);
}

void DrawablePressing::GetNumberOfPixelToChange() {
    totalNumOfPixels = 0;
    count = 0;
    percentage = 0;
    const auto& now = drawable_texture.Pixels();
    const auto& smooth = referenceImageTexture.Pixels();
    // This total is the denominator of the percentage. Stopping at the shorter of the two arrays
    // keeps both reads in range.
    for (std::size_t i = 0; i < now.size() && i < smooth.size(); ++i)
        if (NeedsPressing(now[i], smooth[i])) ++totalNumOfPixels;
}

void DrawablePressing::ChangePenPattern(int i) {
    if (i < 0 || i >= static_cast<int>(referenceImage.size())) {
        cc::LogWarning(std::string("DrawablePressing.ChangePenPattern: no reference picture ")
                           .append(std::to_string(i)));
        return;
    }
    referenceImageTexture.Create(size_, pixelsPerUnit);
    LoadPicture(referenceImage[static_cast<std::size_t>(i)], referenceImageTexture);
    // Recounts against what the garment shows now, so pixels already equal to the new picture are
    // left out and progress starts again from 0. The finished mark is not cleared.
    GetNumberOfPixelToChange();
}

void DrawablePressing::ResetCanvas() {
    // Only the pixels go back to the default picture; the counters are restarted by
    // GetNumberOfPixelToChange, which is an op of its own.
    drawable_texture.SetPixels(defaultImageTexture.Pixels());
    Show();
}

void DrawablePressing::Pressing(cc::Object& other) {
    if (other.name != "Iron" || finished) return;
    // The iron on the garment buzzes every step, whether or not a pixel changes.
    kit::Vibrate(kBuzzMs);
    const bool held = Rt().input().held();
    if (!mouse_was_previously_held_down && held) cc::Log("Coming on shirt");
    const cc::Vec3 at = other.worldPosition();
    // Painting needs both a held pointer and a shape on Drawing_Layers under the iron's position.
    // Otherwise the stroke ends, so that the next contact starts with a single stamp and not with
    // a line drawn from the old position.
    if (held && cc::paint::ShapeUnder(Rt().world(), Rt().physics(), {at.x, at.y}, Drawing_Layers))
        BrushAt(at);
    else
        stroking_ = false;  // the stroke ends
    mouse_was_previously_held_down = held;
    // Nothing to press (the garment is smooth already) finishes at the first touch of the iron.
    if (totalNumOfPixels == 0 || percentage >= kDone) SetReferenceImageComplete();
}

void DrawablePressing::BrushAt(cc::Vec3 world) {
    // The inverse matrix takes the garment's position, rotation and scale out of the point, so the
    // brush lands correctly wherever the garment has slid to.
    const cc::Vec3 local = object().localToWorld().Inverse().Apply(world);
    const cc::paint::PixelPos at = drawable_texture.PixelOf({local.x, local.y});
    auto mark = [this](int x, int y) { Mark(x, y); };
    // The iron can cover many pixels between two steps; joining the previous and current position
    // fills the gap that separate stamps would leave.
    if (stroking_)
        cc::paint::StampLine(previous_drag_position, at, Pen_Width, drawable_texture.width(), mark);
    else
        cc::paint::Stamp(at, Pen_Width, drawable_texture.width(), mark);
    // Called once after the whole stamp or line, not for each pixel.
    Show();
    previous_drag_position = at;
    stroking_ = true;
}

void DrawablePressing::Mark(int x, int y) {
    // A stamp near the edge reaches outside the picture, so the range test has to come before the
    // reads.
    if (!drawable_texture.Contains(x, y)) return;
    const cc::paint::Rgba smooth = referenceImageTexture.Get(x, y);
    // Once a pixel is set to its smooth value this test rejects it, so overlapping stamps do not
    // count it twice.
    if (!NeedsPressing(drawable_texture.Get(x, y), smooth)) return;
    ++count;
    // With 4000 pixels to press and 1000 done this gives 25, and the bar is filled to 0.25. The
    // casts keep the division from being cut to a whole number.
    percentage = static_cast<float>(count) / static_cast<float>(totalNumOfPixels) * 100.0f;
    drawable_texture.Set(x, y, smooth);
    Bar = percentage / 100.0f;
    kit::SetFill(BarFill, Bar);
}

void DrawablePressing::SetReferenceImageComplete() {
    if (finished) return;
    // Set before DressOut is called, so a repeated call or further contact with the iron does not
    // report the garment again.
    finished = true;
    // Fills in what the iron missed. Unlike Mark, it also copies the transparent pixels of the
    // smooth picture.
    drawable_texture.SetPixels(referenceImageTexture.Pixels());
    Show();
    stroking_ = false;
    if (IronScene* scene = IronScene::instance.get()) scene->DressOut();
}

std::vector<std::string> DrawablePressing::Problems() const {
    std::vector<std::string> out;
    const cc::Object& o = object();
    // Written as a negated comparison so that a NaN size is reported too; pixelsPerUnit is tested
    // the same way.
    if (!o.sprite || !(o.sprite->size.x > 0) || !(o.sprite->size.y > 0))
        out.push_back("a pressed garment needs a sprite with its size (the pixels are made at that size)");
    if (!o.shape || !o.shape->trigger)
        out.push_back("a pressed garment needs a trigger shape (the iron meets it)");
    if (referenceImage.empty()) out.push_back("'referenceImage' lists no smooth picture");
    if (defaultImage.empty()) out.push_back("'defaultImage' names no crumpled picture");
    if (!(pixelsPerUnit > 0) || pixelsPerUnit > 400) out.push_back("'pixelsPerUnit' must be within 0 … 400");
    // The range test keeps the shift valid. A garment on layer 3, for example, needs bit 3 of the
    // mask, the value 8.
    if (o.layer < 0 || o.layer > 30 || ((Drawing_Layers >> o.layer) & 1) == 0)
        out.push_back("the garment's own layer is not in 'Drawing_Layers': the iron would press nothing");
    cc::Runtime* rt = cc::Runtime::Current();
    // Sprite names can be checked only when a runtime exists and a lookup has been supplied;
    // otherwise this part is skipped.
    if (rt && rt->scenes().loadOptions.resourceKnown) {
        std::vector<std::string> names = referenceImage;
        names.push_back(defaultImage);
        for (const std::string& n : names)
            if (!n.empty() && !rt->scenes().loadOptions.resourceKnown("sprite", n))
                out.push_back("no sprite '" + n + "'");
    }
    return out;
}

// Overlay pressing ------------------------------------------------------------------------------------

void DressColl::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

namespace {
// Points into the object itself, so writing through it changes what is shown. An image is
// preferred to a sprite, and null means there is no colour to fade.
cc::Color* OverlayColour(cc::Object& o) {
    if (o.image) return &o.image->color;
    if (o.sprite) return &o.sprite->color;
    return nullptr;
}
}  // namespace

void DressColl::Pressing(cc::Object& other) {
    // The roles are the reverse of DrawablePressing: here the component belongs to the pressing
    // side, and the other object is the overlay on the garment.
    if (object().name != "DressColl" || other.tag != "suit") return;
    if (!other.shape || !other.shape->enabled) return;  // finished already
    IronScene* scene = IronScene::instance.get();
    if (scene) kit::SetActive(scene->ArrowPress, false);
    kit::TintNamed("Arrow", kClear);
    cc::Color* c = OverlayColour(other);
    // Zero still counts as unfinished. If kStep were 0.25, an alpha of 1 would take five fading
    // steps, down to -0.25, and the sixth contact would finish. An overlay without a colour
    // finishes at the first contact.
    if (c && c->a >= 0) {
        cc::Object* s = steam.get();
        if (s && s->particles && !Rt().particles().IsPlaying(*s)) Rt().particles().Play(*s);
        c->a -= kStep;
        count += kStep;
        // Bar and BarFill swap meanings between the two targets: here BarFill is the number and
        // Bar the object that shows it, while in DrawablePressing it is the other way round.
        BarFill = count;
        kit::SetFill(Bar, count);
        return;
    }
    PlayOrStop(steam.get(), false);
    // The disabled shape is this overlay's finished mark, tested at the top, and is set before
    // DressOut so that later contacts are ignored.
    other.shape->enabled = false;
    if (scene) scene->DressOut();
}

}  // namespace game
