/*
 * Turns a JSON file of character definitions into checked data, then shows a character as a tree
 * of sprite objects. BookReader validates one definition at a time and stops at the first error,
 * and the finished book is cached per root folder. Character::Awake finds its definition and
 * adopts or builds the parts; after that, pose, mood, clothes, blink and reaction changes only
 * alter a little state and let Apply recompute the parts from it. Update advances a private clock
 * on which blinks and reactions end, so nothing times out unless it runs.
 */
#include "kit/character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace game {

// Reading the definition -------------------------------------------------------------------------------

int CharacterDef::FindPart(std::string_view part) const {
    // The index found here is the part's identity everywhere else: parent links, pose changes,
    // moods, and the component's parts_, dressed_ and showing_ all use it. The order of parts must
    // therefore stay fixed once read.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == part) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the book itself, so it is good only while that book is neither replaced
// nor destroyed.
const CharacterDef* CharacterBook::Find(std::string_view name) const {
    auto it = characters.find(name);
    return it == characters.end() ? nullptr : &it->second;
}

namespace {

template <std::size_t N>
std::string Listed(const std::array<std::string_view, N>& names) {
    std::string s;
    for (auto n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

/// Reads one definition; every message says where it is ("character 'baby': pose 'tub': part 'ArmL': ...").
class BookReader {
  public:
    // Both arguments are kept as references and must outlive the reader. Error text lands directly
    // in the caller's string.
    BookReader(std::string& error, const ResourceCheck& known) : error_(error), known_(known) {}

    // The reading order matters. Poses, moods and blink look parts up by name, so parts come
    // first, and tap checks its mood against the moods already read. On failure def is left half
    // filled and the caller must drop it.
    bool Character(const std::string& name, const cc::Value& v, CharacterDef& def) {
        where_ = "character '" + name + "'";
        def.name = name;
        if (!Keys(v, {"parts", "poses", "moods", "blink", "tap", "comment"})) return false;
        const cc::Value* parts = v.Find("parts");
        if (!parts || !parts->IsArray() || parts->AsArray().empty())
            return Fail("'parts' must be a list of at least one part");
        if (parts->AsArray().size() > kMaxCharacterParts)
            return Fail("has " + std::to_string(parts->AsArray().size()) + " parts; at most " +
                        std::to_string(kMaxCharacterParts) + " are allowed");
        const std::string top = where_;
        for (const cc::Value& p : parts->AsArray()) {
            // Part appends its own name to where_, so the prefix is put back before each part.
            // Without this the second part's errors would also name the first.
            where_ = top;
            if (!Part(p, def)) return false;
        }
        where_ = top;
        const cc::Value* poses = v.Find("poses");
        if (!poses || !poses->IsObject() || poses->AsObject().empty())
            return Fail("'poses' must name at least one pose");
        for (const auto& [poseName, pv] : poses->AsObject()) {
            where_ = top + ": pose '" + poseName + "'";
            if (!OneOf(kCharacterPoses, poseName))
                return Fail("is not a pose of the game (poses are: " + Listed(kCharacterPoses) + ")");
            if (!Pose(pv, def, def.poses[poseName])) return false;
        }
        where_ = top;
        const cc::Value* moods = v.Find("moods");
        if (!moods || !moods->IsObject() || moods->AsObject().empty())
            return Fail("'moods' must name at least one mood");
        for (const auto& [moodName, mv] : moods->AsObject()) {
            where_ = top + ": mood '" + moodName + "'";
            if (!OneOf(kCharacterMoods, moodName))
                return Fail("is not a mood of the game (moods are: " + Listed(kCharacterMoods) + ")");
            if (!Mood(mv, def, def.moods[moodName])) return false;
        }
        where_ = top;
        // The first pose and mood a file names are the defaults, read from the file's own order of keys
        // would need an ordered reader: "calm" and the first pose of the fixed list serve instead.
        for (auto p : kCharacterPoses)
            if (def.poses.count(p)) {
                // Some pose is sure to match: there is at least one, and each name was checked
                // against this same list above.
                def.defaultPose = p;
                break;
            }
        // At least one mood was required above, so begin() is valid when there is no "calm".
        def.defaultMood = def.moods.count("calm") ? "calm" : def.moods.begin()->first;
        if (const cc::Value* b = v.Find("blink"); b && !Blink(*b, def)) return false;
        where_ = top;
        if (const cc::Value* t = v.Find("tap"); t && !Tap(*t, def)) return false;
        return true;
    }

  private:
    // Returns false so that a caller can report and leave in one statement. where_ must already
    // name the place being read.
    bool Fail(const std::string& message) {
        error_ = where_ + ": " + message;
        return false;
    }

    // Unknown keys are errors, so a misspelt "rotat" is reported instead of being silently
    // ignored. The object check comes first because the loop needs an object to walk.
    bool Keys(const cc::Value& v, std::initializer_list<std::string_view> allowed) {
        if (!v.IsObject()) return Fail(std::string("expected an object, found ") + v.KindName());
        for (const auto& [k, _] : v.AsObject())
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
                return Fail("unknown key '" + k + "'");
        return true;
    }

    bool Number(const cc::Value& v, const char* key, float lo, float hi, float& out) {
        // The finite check must come before the range test: NaN compares false with both limits
        // and would otherwise pass. The output is written only when the number is accepted.
        if (!v.IsNumber() || !std::isfinite(v.AsNumber()))
            return Fail(std::string("'") + key + "' must be a number");
        double d = v.AsNumber();
        if (d < lo || d > hi)
            return Fail(std::string("'") + key + "' is " + v.ToJson() + ", outside " +
                        cc::Value(lo).ToJson() + " to " + cc::Value(hi).ToJson());
        out = static_cast<float>(d);
        return true;
    }

    bool Pair(const cc::Value& v, const char* key, float lo, float hi, cc::Vec2& out) {
        if (!v.IsArray() || v.AsArray().size() != 2)
            return Fail(std::string("'") + key + "' must be a list of two numbers");
        return Number(v.AsArray()[0], key, lo, hi, out.x) && Number(v.AsArray()[1], key, lo, hi, out.y);
    }

    bool Resource(const cc::Value& v, const char* kind, const char* key, std::string& out) {
        if (!v.IsString()) return Fail(std::string("'") + key + "' must be a string");
        out = v.AsString();
        // An empty name is accepted without a lookup and means nothing to show, since Apply hides
        // a part whose sprite is empty. With no checker supplied, every name is accepted.
        if (!out.empty() && known_ && !known_(kind, out))
            return Fail(std::string("'") + key + "': no " + kind + " named '" + out + "'");
        return true;
    }

    bool PartOf(const cc::Value& v, const CharacterDef& def, const char* key, int& out) {
        if (!v.IsString()) return Fail(std::string("'") + key + "' must name a part");
        // Only parts already read can be found, and a part is added to the list after its own keys
        // are read. A parent or "while" reference thus points to an earlier part, never to itself,
        // which Build and Apply both rely on.
        out = def.FindPart(v.AsString());
        if (out < 0) return Fail(std::string("'") + key + "': no part named '" + v.AsString() + "'");
        return true;
    }

    /// The keys a part and a pose's change share.
    bool Placement(const cc::Value& v, PartChange& c) {
        constexpr float kMax = kMaxCharacterExtent;
        if (const cc::Value* at = v.Find("at")) {
            if (!Pair(*at, "at", -kMax, kMax, c.to.at)) return false;
            // The flag, not the value, tells Apply that a pose sets this key. Without it, a pose's
            // "at" of [0, 0] could not be told from no "at" at all, and a part resting at [40, 10]
            // would stay there.
            c.hasAt = true;
        }
        if (const cc::Value* r = v.Find("rotate")) {
            if (!Number(*r, "rotate", -360, 360, c.to.rotate)) return false;
            c.hasRotate = true;
        }
        if (const cc::Value* s = v.Find("scale")) {
            if (!Pair(*s, "scale", -10, 10, c.to.scale)) return false;
            c.hasScale = true;
        }
        if (const cc::Value* s = v.Find("sprite")) {
            if (!Resource(*s, "sprite", "sprite", c.to.sprite)) return false;
            c.hasSprite = true;
        }
        if (const cc::Value* s = v.Find("show")) {
            if (!s->IsBool()) return Fail("'show' must be true or false");
            c.to.show = s->AsBool();
            c.hasShow = true;
        }
        if (const cc::Value* s = v.Find("size")) {
            if (!Pair(*s, "size", 0, kMaxCharacterExtent, c.size)) return false;
            c.hasSize = true;
        }
        if (const cc::Value* l = v.Find("layer")) {
            float layer = 0;
            if (!Number(*l, "layer", -100, 100, layer)) return false;
            // Number yields a float, so 2.5 would otherwise be cut to layer 2 without a word.
            if (layer != std::trunc(layer)) return Fail("'layer' must be a whole number");
            c.layer = static_cast<int>(layer);
            c.hasLayer = true;
        }
        return true;
    }

    bool Part(const cc::Value& v, CharacterDef& def) {
        // The name is read before the key check so that later messages can quote it; until then
        // the part is known by its position in the list. A '/' is refused because Rebind joins
        // names with it to form object paths.
        const cc::Value* name = v.Find("name");
        if (!v.IsObject() || !name || !name->IsString() || name->AsString().empty() ||
            name->AsString().size() > cc::kMaxNameBytes || name->AsString().find('/') != std::string::npos)
            return Fail("part " + std::to_string(def.parts.size()) +
                        ": needs a 'name' (a short string without '/')");
        CharacterPart part;
        part.name = name->AsString();
        where_ += ": part '" + part.name + "'";
        if (!Keys(v, {"name", "parent", "size", "layer", "slot", "at", "rotate", "scale", "sprite", "show",
                      "while"}))
            return false;
        // Lookups return the first match, so a second part of the same name could never be
        // reached. The new part is not in the list yet and cannot match itself.
        if (def.FindPart(part.name) >= 0) return Fail("is named twice");
        if (const cc::Value* p = v.Find("parent"); p && !PartOf(*p, def, "parent", part.parent)) return false;
        if (const cc::Value* s = v.Find("slot")) {
            if (!s->IsBool()) return Fail("'slot' must be true or false");
            part.slot = s->AsBool();
        }
        if (const cc::Value* w = v.Find("while")) {
            const cc::Value* wp = w->IsObject() ? w->Find("part") : nullptr;
            const cc::Value* ws = w->IsObject() ? w->Find("sprite") : nullptr;
            if (!wp || !ws || !Keys(*w, {"part", "sprite"}))
                return Fail("'while' must be {\"part\": an earlier part, \"sprite\": what it shows}");
            if (!PartOf(*wp, def, "while", part.whilePart) ||
                !Resource(*ws, "sprite", "while", part.whileSprite))
                return false;
        }
        // A part's resting placement uses the same keys as a pose change, so it is read as one and
        // then copied over. The flags are dropped except for size, which a part must give while a
        // pose may leave it out.
        PartChange rest;
        if (!Placement(v, rest)) return false;
        if (!rest.hasSize) return Fail("needs a 'size'");
        part.rest = rest.to;
        part.size = rest.size;
        part.layer = rest.layer;
        def.parts.push_back(std::move(part));
        return true;
    }

    bool Pose(const cc::Value& v, const CharacterDef& def, CharacterPose& pose) {
        if (!Keys(v, {"parts", "touch", "comment"})) return false;
        const cc::Value* touch = v.Find("touch");
        if (!touch || !touch->IsArray() || touch->AsArray().size() != 4)
            return Fail("needs 'touch': [left, bottom, right, top], the area a tap reaches");
        for (std::size_t i = 0; i < 4; ++i)
            if (!Number(touch->AsArray()[i], "touch", -kMaxCharacterExtent, kMaxCharacterExtent,
                        pose.touch[i]))
                return false;
        // The comparison is strict, so the area always has some width and height: [-50, 0, 50,
        // 120] passes, while [0, 0, 0, 120] is refused.
        if (pose.touch[0] >= pose.touch[2] || pose.touch[1] >= pose.touch[3])
            return Fail("'touch' must have left < right and bottom < top");
        const cc::Value* parts = v.Find("parts");
        // A pose may give only a touch area; its parts then stay at rest.
        if (!parts) return true;
        if (!parts->IsObject()) return Fail("'parts' must be an object of part names");
        const std::string top = where_;
        for (const auto& [partName, cv] : parts->AsObject()) {
            where_ = top + ": part '" + partName + "'";
            PartChange c;
            // Names become indices here, once, so Apply compares integers instead of strings.
            c.part = def.FindPart(partName);
            if (c.part < 0) return Fail("is not a part of the character");
            if (!Keys(cv, {"at", "rotate", "scale", "sprite", "show", "size", "layer"}) || !Placement(cv, c))
                return false;
            pose.changes.push_back(std::move(c));
        }
        return true;
    }

    bool Mood(const cc::Value& v, const CharacterDef& def, CharacterMood& mood) {
        if (!v.IsObject()) return Fail(std::string("expected an object, found ") + v.KindName());
        const std::string top = where_;
        for (const auto& [key, sv] : v.AsObject()) {
            // The other keys of a mood are part names, so the fixed list used by Keys cannot
            // serve. "comment" and "blink" are taken before the part lookup and never reach it.
            if (key == "comment") continue;
            if (key == "blink") {
                if (!sv.IsBool()) return Fail("'blink' must be true or false");
                mood.blinks = sv.AsBool();
                continue;
            }
            where_ = top + ": part '" + key + "'";
            int part = def.FindPart(key);
            if (part < 0) return Fail("is not a part of the character");
            std::string sprite;
            if (!Resource(sv, "sprite", "sprite", sprite)) return false;
            mood.sprites.emplace_back(part, std::move(sprite));
        }
        return true;
    }

    bool Blink(const cc::Value& v, CharacterDef& def) {
        where_ += ": blink";
        if (!Keys(v, {"part", "sprite", "every", "for"})) return false;
        const cc::Value* part = v.Find("part");
        const cc::Value* sprite = v.Find("sprite");
        if (!part || !sprite) return Fail("needs 'part' and 'sprite'");
        if (!PartOf(*part, def, "part", def.blinkPart) ||
            !Resource(*sprite, "sprite", "sprite", def.blinkSprite))
            return false;
        if (const cc::Value* e = v.Find("every")) {
            cc::Vec2 every;
            if (!Pair(*e, "every", 0.2f, 60, every)) return false;
            // Equal values are allowed and give a steady interval: [3, 3] blinks every 3 seconds.
            if (every.x > every.y) return Fail("'every' must be [shortest, longest]");
            def.blinkEvery[0] = every.x;
            def.blinkEvery[1] = every.y;
        }
        if (const cc::Value* f = v.Find("for"); f && !Number(*f, "for", 0.02f, 2, def.blinkSeconds))
            return false;
        return true;
    }

    bool Tap(const cc::Value& v, CharacterDef& def) {
        where_ += ": tap";
        if (!Keys(v, {"mood", "for", "squash", "sound"})) return false;
        if (const cc::Value* m = v.Find("mood")) {
            if (!m->IsString() || !def.moods.count(m->AsString()))
                return Fail("'mood' must be one of the character's moods");
            def.tapMood = m->AsString();
        }
        if (const cc::Value* f = v.Find("for"); f && !Number(*f, "for", 0.1f, 10, def.tapSeconds))
            return false;
        if (const cc::Value* s = v.Find("squash"); s && !Pair(*s, "squash", 0.5f, 1.5f, def.tapSquash))
            return false;
        if (const cc::Value* s = v.Find("sound"); s && !Resource(*s, "sound", "sound", def.tapSound))
            return false;
        return true;
    }

    std::string& error_;
    const ResourceCheck& known_;
    std::string where_;
};

struct Cache {
    std::string root;
    bool read = false;
    bool ok = false;
    std::string error;
    CharacterBook book;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

// Reads into a local book and moves it to out only at the end, so a failed read leaves the
// caller's book untouched. The first bad character stops the whole read.
bool ReadCharacterBook(const cc::Value& doc, const std::string& label, CharacterBook& out, std::string& error,
                       const ResourceCheck& known) {
    CharacterBook book;
    const cc::Value* list = doc.Find("characters");
    if (!list || !list->IsObject()) {
        error = label + ": expected an object with 'characters'";
        return false;
    }
    if (list->AsObject().size() > kMaxCharacters) {
        error = label + ": " + std::to_string(list->AsObject().size()) + " characters; at most " +
                std::to_string(kMaxCharacters) + " are allowed";
        return false;
    }
    BookReader reader(error, known);
    for (const auto& [name, v] : list->AsObject()) {
        CharacterDef def;
        if (!reader.Character(name, v, def)) {
            // The reader has already written its message into this string, so the label goes in
            // front, giving for example "assets/characters.json: character 'baby': 'poses' must
            // name at least one pose".
            error = label + ": " + error;
            return false;
        }
        book.characters.emplace(name, std::move(def));
    }
    out = std::move(book);
    return true;
}

bool LoadCharacterBook(const std::string& root, CharacterBook& out, std::string& error,
                       const ResourceCheck& known) {
    const std::string file = root + "/assets/characters.json";
    cc::Value doc;
    if (!cc::ReadJsonFile(file, doc, error)) return false;
    return ReadCharacterBook(doc, "assets/characters.json", out, error, known);
}

// Reads the file on first use and again when the root folder changes. A failure is cached too, so
// its warning is logged once and the file is not tried again until the root changes or
// ForgetCharacters is called. The returned pointer is valid only until the cache is replaced.
const CharacterBook* Characters(std::string* error) {
    Cache& c = TheCache();
    cc::Runtime* rt = cc::Runtime::Current();
    const std::string root = rt ? rt->config().root : ".";
    if (!c.read || c.root != root) {
        c = Cache{};
        c.root = root;
        c.read = true;
        c.ok = LoadCharacterBook(root, c.book, c.error);
        if (!c.ok) cc::LogWarning(c.error);
    }
    if (error) *error = c.error;
    return c.ok ? &c.book : nullptr;
}

// Destroys the cached book. Each Character keeps a pointer into it from Awake on, so call this
// only when none will be used again.
void ForgetCharacters() {
    TheCache() = Cache{};
}

// The component ---------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kFigure = "Figure";
constexpr float kSquashSeconds = 0.08f;
constexpr float kBounceSeconds = 0.35f;

cc::Ticks TicksOf(float seconds) {
    return cc::Seconds(seconds).ToTicks();
}

// Apply runs for each blink and mood, so activation is touched only when it really changes.
void SetPartActive(cc::Object& o, bool on) {
    if (o.activeSelf() != on) o.SetActive(on);
}

}  // namespace

CC_REGISTER_COMPONENT(Character) {
    r.Field("character", &Character::character)
        .Field("pose", &Character::pose)
        .Field("mood", &Character::mood)
        .Field("order", &Character::order)
        .Field("blinks", &Character::blinks)
        .Field("reacts", &Character::reacts)
        .Field("face", &Character::face)
        .Field("eyesClosed", &Character::eyesClosed)
        .Field("blinkCount", &Character::blinkCount)
        .Field("reactions", &Character::reactions);
    // One operation per mood and per pose, so a button or an animation event can bind them by name.
    r.Op("MoodCalm", &Character::MoodCalm);
    r.Op("MoodHappy", &Character::MoodHappy);
    r.Op("MoodLaughing", &Character::MoodLaughing);
    r.Op("MoodItchy", &Character::MoodItchy);
    r.Op("MoodSleepy", &Character::MoodSleepy);
    r.Op("MoodCrying", &Character::MoodCrying);
    r.Op("MoodEating", &Character::MoodEating);
    r.Op("MoodTired", &Character::MoodTired);
    r.Op("MoodRelieved", &Character::MoodRelieved);
    r.Op("PoseTub", &Character::PoseTub);
    r.Op("PoseCot", &Character::PoseCot);
    r.Op("PoseMat", &Character::PoseMat);
    r.Op("PoseCrawl", &Character::PoseCrawl);
    r.Op("PoseHighChair", &Character::PoseHighChair);
    r.Op("PoseStand", &Character::PoseStand);
    r.Op("PoseSit", &Character::PoseSit);
    r.Op("PoseBed", &Character::PoseBed);
    r.Op("Blink", &Character::Blink).Op("React", &Character::React);
}

// Before Awake there is no definition to check against: the name is stored, false is returned, and
// Awake later keeps it or falls back to the default. Afterwards an unknown name is logged and the
// current pose stays.
bool Character::SetPose(std::string_view name) {
    if (!def_) {
        pose = name;
        return false;
    }
    if (!def_->poses.count(name)) {
        cc::LogWarning("character '" + character + "' has no pose '" + std::string(name) + "'");
        return false;
    }
    pose = name;
    Apply();
    return true;
}

bool Character::SetMood(std::string_view name) {
    if (!def_) {
        mood = name;
        return false;
    }
    if (!def_->moods.count(name)) {
        cc::LogWarning("character '" + character + "' has no mood '" + std::string(name) + "'");
        return false;
    }
    // Returns early when nothing visible would change, either because the face already shows this
    // mood or because a reaction is covering it.
    if (mood == name && (reacting_ || face == name)) return true;
    mood = name;
    // A reaction under way keeps its laugh; the new mood shows when it ends.
    if (!reacting_) face = mood;
    Apply();
    return true;
}

bool Character::Dress(std::string_view slot, std::string_view sprite) {
    int i = def_ ? def_->FindPart(slot) : -1;
    if (i < 0 || !def_->parts[i].slot) {
        cc::LogWarning("character '" + character + "' has no clothes slot '" + std::string(slot) + "'");
        return false;
    }
    // An empty sprite takes the clothes off again, since Apply then falls back to the pose's or
    // the resting sprite. The name is stored without checking that such a sprite exists.
    dressed_[i] = sprite;
    Apply();
    return true;
}

// A call while the eyes are already closed starts the blink afresh: the end moves to the full
// duration from now, and the count still goes up. Characters without a blink part ignore it.
void Character::Blink() {
    if (!def_ || def_->blinkPart < 0) return;
    eyesClosed = true;
    ++blinkCount;
    blinkEnd_ = clock_ + TicksOf(def_->blinkSeconds);
    Apply();
}

// The face, the squash and the sound are independent, so a character with no tap mood still
// squashes and makes its sound. Another tap during a reaction restarts its time: with 1.5 seconds,
// taps at 0 and 1.0 end it at 2.5.
void Character::React() {
    if (!def_) return;
    ++reactions;
    cc::Runtime& rt = *cc::Runtime::Current();
    if (!def_->tapMood.empty()) {
        reacting_ = true;
        face = def_->tapMood;
        reactEnd_ = clock_ + TicksOf(def_->tapSeconds);
        // Blink outranks mood in Apply, so closed eyes would cover part of the reaction's face if
        // they were not opened here.
        eyesClosed = false;
        Apply();
    }
    if (cc::Object* fig = figure_.get()) {
        // Squash, then bounce back with a little overshoot; a tap during the last one starts afresh, and the
        // bounce always ends on the rest scale exactly.
        rt.motion().Kill(*fig);
        const cc::Vec3 squash{def_->tapSquash.x, def_->tapSquash.y, 1};
        // The callback runs 0.08 s later, when the figure may be gone. It therefore holds a
        // reference and looks the object up again instead of keeping the raw pointer.
        cc::ObjectRef ref(fig);
        rt.motion().Scale(*fig, squash, kSquashSeconds).Ease(cc::Easing::OutQuad).OnComplete(this, [ref] {
            if (cc::Object* f = ref.get())
                cc::Runtime::Current()
                    ->motion()
                    .Scale(*f, cc::Vec3{1, 1, 1}, kBounceSeconds)
                    .Ease(cc::Easing::OutBack);
        });
    }
    if (!def_->tapSound.empty()) rt.audio().PlayOneShot(def_->tapSound);
}

cc::Object* Character::Part(std::string_view name) const {
    int i = def_ ? def_->FindPart(name) : -1;
    return i < 0 ? nullptr : parts_[static_cast<std::size_t>(i)].get();
}

// Looks the definition up afresh and does not use def_, so it also works before Awake. That is
// when it tells the most, because Awake replaces unknown pose and mood names with the defaults.
// Empty names are no problem, as they simply ask for those defaults.
std::vector<std::string> Character::Problems() const {
    std::vector<std::string> out;
    std::string error;
    const CharacterBook* book = Characters(&error);
    if (!book) return {error};
    const CharacterDef* def = book->Find(character);
    if (!def) {
        std::string names;
        for (const auto& [n, _] : book->characters) names += (names.empty() ? "" : ", ") + n;
        return {"no character '" + character + "' in assets/characters.json (there are: " + names + ")"};
    }
    if (!pose.empty() && !def->poses.count(pose))
        out.push_back("character '" + character + "' has no pose '" + pose + "'");
    if (!mood.empty() && !def->moods.count(mood))
        out.push_back("character '" + character + "' has no mood '" + mood + "'");
    return out;
}

void Character::Awake() {
    std::string error;
    const CharacterBook* book = Characters(&error);
    def_ = book ? book->Find(character) : nullptr;
    if (!def_) {
        cc::LogWarning(object().Path() +
                       ": Character: " + (book ? "no character '" + character + "'" : error));
        return;
    }
    if (pose.empty() || !def_->poses.count(pose)) pose = def_->defaultPose;
    if (mood.empty() || !def_->moods.count(mood)) mood = def_->defaultMood;
    face = mood;
    // A copy of a placed character arrives with its parts: it takes them over instead of building anew.
    if (!Rebind(*def_)) Build(*def_);
    // Mixing in the object's index gives characters in one world different seeds, so they do not
    // all blink together. The seed must be set before ScheduleBlink draws from it.
    random_ = 0x9e3779b9u ^ (object().id().index * 2654435761u);
    ScheduleBlink();
    Apply();
}

void Character::Build(const CharacterDef& def) {
    cc::World& w = world();
    cc::Object& fig = w.Create(std::string(kFigure), object().id());
    figure_ = &fig;
    parts_.clear();
    for (const CharacterPart& p : def.parts) {
        // A parent is always an earlier part, so its object is already in parts_. A part without a
        // parent hangs directly under the figure.
        cc::ObjectId parent = p.parent < 0 ? fig.id() : parts_[static_cast<std::size_t>(p.parent)].id;
        cc::Object& o = w.Create(p.name, parent);
        o.sprite.emplace();
        o.sprite->size = p.size;
        o.sprite->resource.reserve(48);  // sprite swaps of blinks and moods then never allocate
        parts_.emplace_back(&o);
    }
    // These lists run parallel to parts_ and are indexed with the same number, so they must have
    // the same length before Apply runs.
    dressed_.assign(def.parts.size(), std::string());
    showing_.assign(def.parts.size(), nullptr);
}

bool Character::Rebind(const CharacterDef& def) {
    cc::World& w = world();
    cc::Object* fig = w.Get(object().FindChild(kFigure));
    if (!fig) return false;
    std::vector<cc::ObjectRef> found;
    for (const CharacterPart& p : def.parts) {
        // Parts sit under their parent part; the path from the figure names them all.
        std::string path = p.name;
        // Walks up the parents, putting each name in front: a Hand under Arm under Body becomes
        // "Body/Arm/Hand". The walk ends because each parent has a lower index than its child.
        for (int up = p.parent; up >= 0; up = def.parts[static_cast<std::size_t>(up)].parent)
            path = def.parts[static_cast<std::size_t>(up)].name + "/" + path;
        cc::Object* o = w.Get(fig->FindChild(path));
        // One missing part rejects the whole tree. The members are assigned only after this loop,
        // so a rejected attempt leaves them as they were.
        if (!o || !o->sprite) return false;
        found.emplace_back(o);
    }
    figure_ = fig;
    parts_ = std::move(found);
    // A list that already fits is kept, so clothes it holds are not wiped. showing_ is cleared
    // regardless, because its pointers are only meaningful within one pass of Apply.
    if (dressed_.size() != def.parts.size()) dressed_.assign(def.parts.size(), std::string());
    showing_.assign(def.parts.size(), nullptr);
    return true;
}

// Computes each part from its resting values and never from what is on screen, so leaving a pose
// or mood needs no undo and repeated calls give the same picture. With no definition or no
// complete set of parts it does nothing.
void Character::Apply() {
    if (!def_ || parts_.size() != def_->parts.size()) return;
    const CharacterDef& def = *def_;
    const CharacterPose* p = nullptr;
    if (auto it = def.poses.find(pose); it != def.poses.end()) p = &it->second;
    const CharacterMood* m = nullptr;
    if (auto it = def.moods.find(face); it != def.moods.end()) m = &it->second;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        showing_[i] = nullptr;
        cc::Object* o = parts_[i].get();
        if (!o || !o->sprite) continue;
        const CharacterPart& part = def.parts[i];
        // Plain values only: copying a placement would copy its sprite name, and a blink must not allocate.
        cc::Vec2 at = part.rest.at, scale = part.rest.scale, size = part.size;
        float rotate = part.rest.rotate;
        bool show = part.rest.show;
        int layer = part.layer;
        const std::string* sprite = &part.rest.sprite;
        if (p)
            for (const PartChange& c : p->changes) {
                if (c.part != static_cast<int>(i)) continue;
                if (c.hasAt) at = c.to.at;
                if (c.hasRotate) rotate = c.to.rotate;
                if (c.hasScale) scale = c.to.scale;
                if (c.hasShow) show = c.to.show;
                if (c.hasSprite) sprite = &c.to.sprite;
                if (c.hasSize) size = c.size;
                if (c.hasLayer) layer = c.layer;
            }
        // Later lines win: the resting sprite gives way to the pose's, then to clothes, then to
        // the mood's, and last to the closed eyes. A mood that names a clothes slot therefore
        // covers what was put on with Dress.
        if (part.slot && !dressed_[i].empty()) sprite = &dressed_[i];
        if (m)
            for (const auto& [partIndex, s] : m->sprites)
                if (partIndex == static_cast<int>(i)) sprite = &s;
        if (eyesClosed && static_cast<int>(i) == def.blinkPart) sprite = &def.blinkSprite;
        // Stored even if the part ends up hidden, so a "while" test looks at the chosen sprite and
        // not at visibility. The pointer leads into the definition or dressed_, neither of which
        // changes during the pass.
        showing_[i] = sprite;
        // `while` names an earlier part, so what it shows is already decided in this pass.
        if (part.whilePart >= 0) {
            const std::string* other = showing_[static_cast<std::size_t>(part.whilePart)];
            if (!other || *other != part.whileSprite) show = false;
        }
        // Positions are in the figure's space, so a part under another is placed relative to its parent's
        // rest point: poses then move a hand with its arm.
        cc::Vec2 local = at;
        // An arm resting at (30, 80) and a hand at (50, 60) give the hand a local (20, -20). A
        // pose that lifts the arm to (30, 100) leaves that offset alone, so the hand rises with it
        // to (50, 80), as long as the arm is neither turned nor scaled.
        if (part.parent >= 0) local = local - def.parts[static_cast<std::size_t>(part.parent)].rest.at;
        o->SetLocalPosition({local.x, local.y, 0});
        o->SetLocalRotation({0, 0, rotate});
        o->SetLocalScale({scale.x, scale.y, 1});
        // Compared first so that an unchanged name is not copied on each pass.
        if (o->sprite->resource != *sprite) o->sprite->resource = *sprite;
        o->sprite->size = size;
        o->sprite->sortingOrder = order + layer;
        // An empty sprite name hides the part even where the pose says to show it.
        SetPartActive(*o, show && !sprite->empty());
    }
}

void Character::ScheduleBlink() {
    if (!def_) return;
    // A private generator: blinking must not shift the run's random picks that the game's draws rely on.
    random_ = random_ * 1664525u + 1013904223u;
    // The low bits of such a generator are its weakest, so the upper 24 are used; a float holds
    // them exactly and t stays below 1. With an interval of [2, 5], t = 0.5 puts the next blink
    // 3.5 seconds from now.
    const float t = static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
    blinkAt_ = clock_ + TicksOf(def_->blinkEvery[0] + t * (def_->blinkEvery[1] - def_->blinkEvery[0]));
}

bool Character::Touched() const {
    cc::Runtime& rt = *cc::Runtime::Current();
    const cc::Input& in = rt.input();
    if (!in.wentDown()) return false;
    // Whatever takes the press must be the character itself or something of its own (drops, foam): a tool, a
    // button or a pop-up over it keeps the tap. Hit-tested here rather than read from the input's pressed
    // object, which a release in the same frame has already cleared.
    const cc::ObjectId hit = in.HitTest(in.position());
    // A press that hits no object at all also counts, and the touch area then decides alone.
    // Otherwise the walk goes up from the hit object and needs to meet this character on the way.
    bool ours = !hit;
    for (cc::Object* o = world().Get(hit); o && !ours; o = world().Get(o->parent())) ours = o == &object();
    if (!ours) return false;
    cc::Object* fig = figure_.get();
    if (!fig) return false;
    const CharacterPose* p = nullptr;
    if (auto it = def_->poses.find(pose); it != def_->poses.end()) p = &it->second;
    if (!p) return false;
    // The press is brought into the figure's space, so the area moves and scales with the
    // character. With an unscaled figure at (200, 100), a press at (230, 150) becomes (30, 50),
    // inside an area of [-50, 0, 50, 120]. The edges count as inside.
    const cc::Vec3 local = fig->localToWorld().Inverse().Apply(in.worldPosition());
    return local.x >= p->touch[0] && local.x <= p->touch[2] && local.y >= p->touch[1] &&
           local.y <= p->touch[3];
}

void Character::Update() {
    if (!def_) return;
    clock_ += cc::Runtime::Current()->clock().gameDelta();
    bool changed = false;
    // Reactions end before the blink test below, because that test asks the current face whether
    // its mood blinks.
    if (reacting_ && clock_ >= reactEnd_) {
        reacting_ = false;
        face = mood;
        changed = true;
    }
    if (eyesClosed && clock_ >= blinkEnd_) {
        eyesClosed = false;
        changed = true;
    }
    if (clock_ >= blinkAt_) {
        auto m = def_->moods.find(face);
        // A face with no mood entry counts as open-eyed; otherwise the mood's own blink setting
        // decides.
        const bool open = m == def_->moods.end() || m->second.blinks;
        if (blinks && open && !eyesClosed && def_->blinkPart >= 0) {
            Blink();
            // Blink has just run Apply, which also covered a reaction that ended above, so a
            // second pass would be wasted.
            changed = false;  // Blink applied it
        }
        // The next blink is scheduled even when this one was skipped. Otherwise the time would
        // stay overdue, and the eyes would shut the moment a mood that does not blink ended.
        ScheduleBlink();
    }
    if (changed) Apply();
    if (reacts && Touched()) React();
}

}  // namespace game
