/*
 * Reads touch feedback settings from a JSON document and answers touches with scale motions,
 * shadows and sounds. Settings are read into a copy that replaces the caller's only when the
 * checks pass. The methods that move an object first stop its running touch motion, so the new one
 * starts from the current size. A press or a lift leaves the object off its rest scale until
 * ButtonUp or Settle brings it back, while Bounce returns by itself.
 */
#include "platform/input/touch_feedback.h"

#include <cmath>
#include <set>

#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/value.h"

namespace cc {

// [SECTION] The "feedback" block of ui.json --------------------------------------------------------------

namespace {

// ButtonUp and Settle compare with this exactly and start no scale motion when it matches.
constexpr Vec3 kRest{1, 1, 1};

/// Reads the members of one sub-block; unknown keys are errors, so a typo is caught when the file loads.
class BlockReader {
  public:
    BlockReader(const Value* block, std::string where, std::string& error)
        : block_(block), where_(std::move(where)), error_(error) {}

    // Must run before the other readers of the same block, since this is where a value that is not
    // an object is refused. An absent block passes, which leaves its settings as they were.
    bool Check(std::initializer_list<const char*> keys) {
        if (!block_) return true;
        if (!block_->IsObject())
            return Fail(where_, std::string("expected an object, found a ") + block_->KindName());
        std::set<std::string, std::less<>> known(keys.begin(), keys.end());
        for (const auto& [key, value] : block_->AsObject())
            if (!known.count(key) && key != "comment") return Fail(where_ + "." + key, "unknown key");
        return true;
    }
    bool Number(const char* key, float& out, float min, float max) {
        const Value* v = block_ ? block_->Find(key) : nullptr;
        if (!v) return true;
        // Negating the range test also refuses a NaN, which fails both comparisons; the bounds
        // themselves are accepted.
        if (!v->IsNumber() || !(v->AsNumber() >= min && v->AsNumber() <= max))
            return Fail(where_ + "." + key, "expected a number from " + Text(min) + " to " + Text(max));
        out = static_cast<float>(v->AsNumber());
        return true;
    }
    bool Pair(const char* key, Vec3& out, float min, float max) {
        const Value* v = block_ ? block_->Find(key) : nullptr;
        if (!v) return true;
        bool ok = v->IsArray() && v->AsArray().size() == 2;
        // The loop runs only while ok holds, so elements are indexed only once the value is known
        // to be an array of two.
        for (std::size_t i = 0; ok && i < 2; ++i) {
            const Value& n = v->AsArray()[i];
            ok = n.IsNumber() && n.AsNumber() >= min && n.AsNumber() <= max;
        }
        if (!ok)
            return Fail(where_ + "." + key, "expected [x, y], each from " + Text(min) + " to " + Text(max));
        out = {static_cast<float>(v->AsArray()[0].AsNumber()), static_cast<float>(v->AsArray()[1].AsNumber()),
               1};
        return true;
    }
    bool Clip(const char* key, std::string& out) {
        const Value* v = block_ ? block_->Find(key) : nullptr;
        if (!v) return true;
        // Only the type is checked here; a name that matches no sound still passes.
        if (!v->IsString()) return Fail(where_ + "." + key, "expected a sound name (\"\" for none)");
        out = v->AsString();
        return true;
    }

  private:
    // Returns false so a reader can report and fail in one statement, for example "ui.json:
    // feedback.press.scale: expected a number from 0.5 to 1.5".
    bool Fail(const std::string& at, const std::string& what) {
        error_ = "ui.json: " + at + ": " + what;
        return false;
    }
    // std::to_string gives six decimals: 0.5 goes from "0.500000" to "0.5", and 2 from "2.000000"
    // through "2." to "2". The decimal point stops the stripping, so 10 does not become 1.
    static std::string Text(float f) {
        std::string s = std::to_string(f);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    const Value* block_;
    std::string where_;
    std::string& error_;
};

}  // namespace

bool ReadTouchFeel(const Value& ui, TouchFeel& feel, std::string& error) {
    const Value* block = ui.Find("feedback");
    // No feedback block is not an error: the caller keeps the values it passed in.
    if (!block) return true;
    TouchFeel next = feel;
    BlockReader top(block, "feedback", error);
    if (!top.Check({"press", "lift", "tap", "scroll"})) return false;
    // Scales stay near 1 (a touch answers, it does not hide the thing); waits stay short.
    constexpr float kMinScale = 0.5f, kMaxScale = 1.5f, kMaxSeconds = 2.0f;
    BlockReader press(block->Find("press"), "feedback.press", error);
    BlockReader lift(block->Find("lift"), "feedback.lift", error);
    BlockReader tap(block->Find("tap"), "feedback.tap", error);
    BlockReader scroll(block->Find("scroll"), "feedback.scroll", error);
    // Evaluation stops at the first failure, so error names the first bad key in this order, and
    // each Check comes before the reads of its block.
    bool ok = press.Check({"scale", "down", "up", "clip"}) &&
              press.Number("scale", next.press.scale, kMinScale, kMaxScale) &&
              press.Number("down", next.press.down, 0, kMaxSeconds) &&
              press.Number("up", next.press.up, 0, kMaxSeconds) && press.Clip("clip", next.press.clip) &&
              lift.Check({"scale", "up", "down", "shadow", "clip"}) &&
              lift.Number("scale", next.lift.scale, kMinScale, kMaxScale) &&
              lift.Number("up", next.lift.up, 0, kMaxSeconds) &&
              lift.Number("down", next.lift.down, 0, kMaxSeconds) &&
              lift.Number("shadow", next.lift.shadow, 0, 1) && lift.Clip("clip", next.lift.clip) &&
              tap.Check({"squash", "down", "up", "clip"}) &&
              tap.Pair("squash", next.tap.squash, kMinScale, kMaxScale) &&
              tap.Number("down", next.tap.down, 0, kMaxSeconds) &&
              tap.Number("up", next.tap.up, 0, kMaxSeconds) && tap.Clip("clip", next.tap.clip);
    if (ok) feel = std::move(next);
    return ok;
}

bool LoadTouchFeel(const std::string& uiJson, TouchFeel& feel, std::string& error) {
    Value doc;
    return ReadJsonFile(uiJson, doc, error) && ReadTouchFeel(doc, feel, error);
}

// [SECTION] Answering touches ---------------------------------------------------------------------------

std::uint64_t TouchFeedback::SoundMark() const {
    // Input takes this count before it calls an object's components, to learn afterwards whether
    // they started a sound of their own.
    return audio_.startCount();
}

void TouchFeedback::ButtonDown(Object& button) {
    if (!button.button || !button.button->enabled || !button.button->interactable) return;
    const float s = feel.press.scale;
    // Pressed again while it still springs back: carry on from where it is, never from a stale size.
    motion_.KillTouch(button);
    motion_.TouchScale(button, {s, s, 1}, feel.press.down).Ease(Easing::OutQuad).Realtime();
}

// Input calls this after the click's bindings have run, so it does not test enabled or
// interactable: a button switched off by its own click still springs back.
void TouchFeedback::ButtonUp(Object& button, bool clicked, bool sounded) {
    motion_.KillTouch(button);
    if (button.touchScale() != kRest)
        motion_.TouchScale(button, kRest, feel.press.up).Ease(Easing::OutBack).Realtime();
    // A release off the button springs back silently, and so does a click for which the scene
    // already played a sound.
    if (clicked && !sounded && !feel.press.clip.empty()) audio_.PlayOneShot(feel.press.clip);
}

void TouchFeedback::ScrollStarted() {
    if (!feel.scroll.clip.empty()) audio_.PlayOneShot(feel.scroll.clip);
}

void TouchFeedback::Lift(Object& tool, bool sound) {
    const float s = feel.lift.scale;
    motion_.KillTouch(tool);
    motion_.TouchScale(tool, {s, s, 1}, feel.lift.up).Ease(Easing::OutBack).Realtime();
    // Runs for the same time as the scale motion, so size and shadow arrive together.
    motion_.TouchShadow(tool, feel.lift.shadow, feel.lift.up).Ease(Easing::OutQuad).Realtime();
    if (sound && !feel.lift.clip.empty()) audio_.PlayOneShot(feel.lift.clip);
}

// Undoes Lift from whatever scale and shadow the tool has now, even when it is dropped halfway up.
// Each part is skipped if already at rest.
void TouchFeedback::Settle(Object& tool) {
    motion_.KillTouch(tool);
    if (tool.touchScale() != kRest)
        motion_.TouchScale(tool, kRest, feel.lift.down).Ease(Easing::OutQuad).Realtime();
    if (tool.touchShadow != 0) motion_.TouchShadow(tool, 0, feel.lift.down).Ease(Easing::OutQuad).Realtime();
}

void TouchFeedback::Bounce(Object& character) {
    motion_.KillTouch(character);
    // The callback runs after this call has returned, so it keeps the id rather than a reference
    // to a character that may be gone by then. The return time is copied too, so a later change of
    // feel does not affect a bounce under way.
    const ObjectId id = character.id();
    Motion& motion = motion_;
    const float up = feel.tap.up;
    motion_.TouchScale(character, feel.tap.squash, feel.tap.down)
        .Ease(Easing::OutQuad)
        .Realtime()
        .OnComplete(
            [&motion, id, up] { motion.TouchScale(id, kRest, up).Ease(Easing::OutElastic).Realtime(); });
}

}  // namespace cc
