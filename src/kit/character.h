#pragma once
// The game's two composed characters, the baby and the mother, each defined once in
// assets/characters.json (docs/characters.md) and placed by any scene with
//
//   {"type": "Character", "character": "baby", "pose": "tub", "mood": "itchy", "order": 1}
//
// The component builds the parts (body, limbs, head, face, hair, clothes slots) as child objects under a
// "Figure" child of its object, switches pose and mood through operations, blinks now and then on the
// game clock, and reacts to a tap with a short laugh, a squash-and-bounce and a giggle.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/value.h"
#include "platform/scene/world.h"

namespace game {

// The definition ---------------------------------------------------------------------------------------

/// The moods and poses a character may define. The lists are closed so that a typo in the definition or a
/// scene is an error, and so that each has an operation a button or an animation event can bind.
inline constexpr std::array<std::string_view, 9> kCharacterMoods = {
    "calm", "happy", "laughing", "itchy", "sleepy", "crying", "eating", "tired", "relieved"};
inline constexpr std::array<std::string_view, 8> kCharacterPoses = {"tub",       "cot",   "mat", "crawl",
                                                                    "highchair", "stand", "sit", "bed"};

/// Limits of the definition file; past one, the file is refused with the entry named.
inline constexpr std::size_t kMaxCharacters = 16;
inline constexpr std::size_t kMaxCharacterParts = 64;
inline constexpr float kMaxCharacterExtent = 10000;  ///< positions and sizes, reference pixels

/// Where a part sits: in the figure's space, in reference pixels (y up), about its own pivot.
struct PartPlacement {
    cc::Vec2 at;
    float rotate = 0;  ///< degrees, counter-clockwise
    cc::Vec2 scale{1, 1};
    std::string sprite;  ///< empty: nothing shown (an empty clothes slot, a mood layer at rest)
    bool show = true;
};

struct CharacterPart {
    std::string name;
    int parent = -1;  ///< index of an earlier part, or -1 for the figure itself
    cc::Vec2 size;    ///< drawn size, reference pixels
    int layer = 0;    ///< added to the component's sorting order; equal orders draw in part order
    bool slot = false;
    PartPlacement rest;  ///< the placement when no pose says otherwise
    /// Shown only while an earlier part shows a given sprite (make-up on open eyes, on shut lids); -1:
    /// always.
    int whilePart = -1;
    std::string whileSprite;
};

/// What a pose changes: per part, any of position, rotation, scale, sprite (and its size), drawing layer
/// and visibility.
struct PartChange {
    int part = 0;
    bool hasAt = false, hasRotate = false, hasScale = false, hasSprite = false, hasShow = false;
    bool hasSize = false, hasLayer = false;
    PartPlacement to;
    cc::Vec2 size;
    int layer = 0;
};

struct CharacterPose {
    std::vector<PartChange> changes;
    std::array<float, 4> touch{};  ///< left, bottom, right, top in the figure's space
};

struct CharacterMood {
    std::vector<std::pair<int, std::string>> sprites;  ///< part and its sprite; empty hides the part
    bool blinks = true;                                ///< false where the eyes are shut anyway
};

struct CharacterDef {
    std::string name;
    std::vector<CharacterPart> parts;
    std::map<std::string, CharacterPose, std::less<>> poses;
    std::map<std::string, CharacterMood, std::less<>> moods;
    std::string defaultPose, defaultMood;
    // Blinking: `blinkPart` shows `blinkSprite` for `blinkSeconds`, every `blinkEvery` seconds (a range).
    int blinkPart = -1;
    std::string blinkSprite;
    float blinkEvery[2] = {2.5f, 5.0f};
    float blinkSeconds = 0.15f;
    // A tap: the mood shown for a while, the squash (x, y scale) and the sound.
    std::string tapMood;
    float tapSeconds = 1.2f;
    cc::Vec2 tapSquash{1.1f, 0.9f};
    std::string tapSound;

    int FindPart(std::string_view part) const;
};

/// Every character of a definition file.
struct CharacterBook {
    std::map<std::string, CharacterDef, std::less<>> characters;
    const CharacterDef* Find(std::string_view name) const;
};

/// Checks resource names ("sprite" and "sound") while a book is read; empty accepts every name.
using ResourceCheck = std::function<bool(std::string_view kind, std::string_view name)>;

/// Reads a definition document. False with a message naming `label`, the character and the entry.
bool ReadCharacterBook(const cc::Value& doc, const std::string& label, CharacterBook& out, std::string& error,
                       const ResourceCheck& known = {});
/// Reads `<root>/assets/characters.json`.
bool LoadCharacterBook(const std::string& root, CharacterBook& out, std::string& error,
                       const ResourceCheck& known = {});

/// The book of the running game's root, read once (again when the root changes). Null after a failed
/// read, with the message in `error` when given.
const CharacterBook* Characters(std::string* error = nullptr);
/// Forgets the cached book (tests that write their own).
void ForgetCharacters();

// The component ---------------------------------------------------------------------------------------

class Character : public cc::Component {
  public:
    // Scene data.
    std::string character;  ///< "baby" or "mom"
    std::string pose;       ///< empty: the definition's first pose
    std::string mood;       ///< the mood the game asks for; empty: the definition's first mood
    int order = 0;          ///< sorting order of the parts (plus each part's layer)
    bool blinks = true;
    bool reacts = true;

    // Computed, for scripts and tests.
    std::string face;  ///< the mood on the face now: `mood`, or the tap's while a reaction lasts
    bool eyesClosed = false;
    int blinkCount = 0;
    int reactions = 0;

    /// Changes pose or mood; false (with a log line) for a name the character does not define.
    bool SetPose(std::string_view name);
    bool SetMood(std::string_view name);
    // The operations bindings and animation events call (one per mood and per pose of the lists above).
    void MoodCalm() { SetMood("calm"); }
    void MoodHappy() { SetMood("happy"); }
    void MoodLaughing() { SetMood("laughing"); }
    void MoodItchy() { SetMood("itchy"); }
    void MoodSleepy() { SetMood("sleepy"); }
    void MoodCrying() { SetMood("crying"); }
    void MoodEating() { SetMood("eating"); }
    void MoodTired() { SetMood("tired"); }
    void MoodRelieved() { SetMood("relieved"); }
    void PoseTub() { SetPose("tub"); }
    void PoseCot() { SetPose("cot"); }
    void PoseMat() { SetPose("mat"); }
    void PoseCrawl() { SetPose("crawl"); }
    void PoseHighChair() { SetPose("highchair"); }
    void PoseStand() { SetPose("stand"); }
    void PoseSit() { SetPose("sit"); }
    void PoseBed() { SetPose("bed"); }

    /// Puts a sprite in a clothes slot ("" empties it); false when the character has no such slot.
    bool Dress(std::string_view slot, std::string_view sprite);
    /// Closes the eyes for a blink now.
    void Blink();
    /// The tap reaction: the tap mood for a while, a squash-and-bounce and the giggle.
    void React();

    /// The part object of that name, or null.
    cc::Object* Part(std::string_view name) const;
    /// What in the scene data cannot work, one message each (for the validator).
    std::vector<std::string> Problems() const override;

    void Awake() override;
    void Update() override;

  private:
    void Build(const CharacterDef& def);
    bool Rebind(const CharacterDef& def);
    void Apply();
    void ScheduleBlink();
    bool Touched() const;
    const CharacterDef* def_ = nullptr;
    cc::ObjectRef figure_;
    std::vector<cc::ObjectRef> parts_;
    std::vector<std::string> dressed_;         // per part, a clothes slot's sprite
    std::vector<const std::string*> showing_;  // per part, the sprite Apply chose (for `while`)
    cc::Ticks clock_ = 0;                      // game ticks since the component woke
    cc::Ticks blinkAt_ = 0, blinkEnd_ = 0, reactEnd_ = 0;
    bool reacting_ = false;
    std::uint32_t random_ = 0;
};

}  // namespace game
