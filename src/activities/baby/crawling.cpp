/*
 * Runs the crawling mini-game, in which the background scrolls left while hurdles and gifts cross
 * the screen. ScrollBackground moves the tiles, spawns copies from templates in an endless
 * sequence and handles the buttons. CarCollision reacts to what is touched, keeps score in the
 * shared GameManager and reaches the running game through ScrollBackground::instance. Start must
 * clear those scores before the first contact, because stars, hearts and the end of the round
 * depend on exact values. The sixth hurdle opens one of two panels and calls EffectOn, which stops
 * the spawner.
 */
#include "activities/baby/crawling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/physics/physics.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

// Set in Awake and emptied in OnDestroy. CarCollision tests it before use, so contacts without a
// running game still count but show no stars, hearts or panels.
cc::Handle<ScrollBackground> ScrollBackground::instance;

CC_REGISTER_COMPONENT(ScrollBackground) {
    kit::RegisterFeedback(r);
    r.Field("BG", &ScrollBackground::BG)
        .Field("spritesTestDriveBG", &ScrollBackground::spritesTestDriveBG)
        .Field("SpawnObjects", &ScrollBackground::SpawnObjects)
        .Field("speed", &ScrollBackground::speed)
        .Field("ObjectFallSpeed", &ScrollBackground::ObjectFallSpeed)
        .Field("Baby", &ScrollBackground::Baby)
        .Field("arrow", &ScrollBackground::arrow)
        .Field("Car", &ScrollBackground::Car)
        .Field("Bird", &ScrollBackground::Bird)
        .Field("Star1", &ScrollBackground::Star1)
        .Field("Star2", &ScrollBackground::Star2)
        .Field("Star3", &ScrollBackground::Star3)
        .Field("Heart1", &ScrollBackground::Heart1)
        .Field("Heart2", &ScrollBackground::Heart2)
        .Field("Heart3", &ScrollBackground::Heart3)
        .Field("LevelPass", &ScrollBackground::LevelPass)
        .Field("FailedPanel", &ScrollBackground::FailedPanel)
        .Field("GiftText", &ScrollBackground::GiftText)
        .Field("starstext", &ScrollBackground::starstext)
        .Field("canvas", &ScrollBackground::canvas)
        .Field("stars", &ScrollBackground::stars)
        .Field("Wrong", &ScrollBackground::Wrong)
        .Field("PauseIcon", &ScrollBackground::PauseIcon)
        .Field("leftLimit", &ScrollBackground::leftLimit)
        .Field("offset", &ScrollBackground::offset)
        .Field("move", &ScrollBackground::move)
        .Field("SpawnPosition", &ScrollBackground::SpawnPosition)
        .Field("PauseNumber", &ScrollBackground::PauseNumber)
        .Field("spawned", &ScrollBackground::spawned)
        .Field("ended", &ScrollBackground::ended);
    r.Op("Baby_Jump", &ScrollBackground::Baby_Jump)
        .Op("RightButton", &ScrollBackground::RightButton)
        .Op("LeftButton", &ScrollBackground::LeftButton)
        .Op("PauseButton", &ScrollBackground::PauseButton)
        .Op("ReplayGame", &ScrollBackground::ReplayGame)
        .Op("ExitGame", &ScrollBackground::ExitGame)
        .Op("EffectOn", &ScrollBackground::EffectOn);
}

CC_REGISTER_COMPONENT(CarCollision) {
    r.Field("shake", &CarCollision::shake);
}

namespace {
constexpr int kExitIndex = 2;  // the hub, by build index
constexpr int kEndLayer = 22;
// The two ends are 3082 units apart. A full flight out takes 9 s, about 342 units a second, and
// the way back takes 5 s, about 616.
constexpr cc::Vec3 kBirdFar{1781.001f, 64, 0};
constexpr cc::Vec3 kBirdNear{-1301, 64, 0};
constexpr cc::Vec3 kBirdOut{1, 1, 1};
constexpr cc::Vec3 kBirdBack{-1, 1, 1};
constexpr const char* kPauseIcon = "crawl/pause";
constexpr const char* kPlayIcon = "ui/play";

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

void SetSpriteColour(const cc::ObjectRef& o, cc::Color c) {
    if (cc::Object* x = o.get(); x && x->sprite) x->sprite->color = c;
}
}  // namespace

// Creation and start ------------------------------------------------------------------------------------

void ScrollBackground::Awake() {
    instance = this;
    const int r = Rt().random().Range(0, 3);
    // With too few pictures in the list, the tiles keep the ones they already have.
    if (r >= static_cast<int>(spritesTestDriveBG.size())) {
        cc::LogWarning("runner: no background picture " + std::to_string(r));
        return;
    }
    // One draw serves all the tiles, so the strip shows the same picture throughout.
    for (const cc::ObjectRef& tile : BG)
        if (cc::Object* t = tile.get(); t && t->sprite) t->sprite->resource = spritesTestDriveBG[r];
}

void ScrollBackground::Start() {
    ads::StartBanner(*this, "BabyCrawlingMiniGame");
    // Twice the distance from tile 0 to tile 2 is four spacings, the length of a strip of four
    // evenly spaced tiles. With tiles at 0, 10, 20 and 30, leftLimit.x is 0 and offset.x is 40. If
    // a needed tile is missing, both fields keep their stored values.
    if (BG.size() >= 3 && BG[0].get() && BG[2].get()) {
        leftLimit = BG[0].get()->worldPosition();
        offset = (BG[2].get()->worldPosition() - leftLimit) * 2.0f;
    }
    // The spawner begins with a wait, so the resets below are done before its first copy appears.
    StartSequence(Spawner());
    PauseNumber = 0;
    spawned = 0;
    ended = false;
    // The clock belongs to the runtime, not to this component, so a pause from an earlier round
    // could otherwise still hold it at 0.
    Rt().clock().SetTimeScale(1);
    GameManager& gm = GameManager::Instance();
    // These counts live outside the component and would carry over from the last round. The star
    // and heart thresholds in CarCollision assume a start at 0.
    gm.HurdlesNo = 0;
    gm.Gift_Score = 0;
    BirdOut();
}

void ScrollBackground::OnDestroy() {
    // After a scene change a newer component may already have put itself here in Awake, and its
    // handle must not be cleared by the old one.
    if (instance.get() == this) instance.reset();
}

void ScrollBackground::Update() {
    // Worked out anew each frame, so a change of speed takes effect at once and a stored value of
    // move is overwritten.
    move = {speed, 0, 0};
    kit::ShowWallet(starstext);
    const float dt = Rt().clock().deltaTime();
    for (const cc::ObjectRef& tile : BG) {
        cc::Object* t = tile.get();
        if (!t) continue;
        cc::Vec3 p = t->worldPosition() - move * dt;
        // Adding the offset, rather than setting a fixed position, keeps the overshoot. With limit
        // 0 and offset 40, a tile at -0.5 goes to 39.5, exactly one spacing behind its neighbour
        // at 29.5. Only the left edge is tested, so the wrap relies on a positive speed.
        if (p.x < leftLimit.x) p = p + offset;
        t->SetWorldPosition(p);
    }
}

// The spawner and the bird ------------------------------------------------------------------------------

cc::Vec3 ScrollBackground::SpawnPositionFor(int a, int b) {
    // Templates below kGroundTemplates ignore b. For the others only b == 0 gives the middle
    // height and any other draw the high one, so high comes up more often.
    if (a < kGroundTemplates) return kGround;
    return b == 0 ? kMiddle : kHigh;
}

cc::Sequence ScrollBackground::Spawner() {
    // The loop has no exit of its own; EffectOn ends it through StopAllSequences.
    for (;;) {
        co_await cc::Wait(kSpawnEvery);
        const int a = Rt().random().Range(0, 7);
        const int b = Rt().random().Range(0, 3);
        SpawnOne(a, b);
    }
}

void ScrollBackground::SpawnOne(int a, int b) {
    // An index outside the list and an empty slot are treated alike: this turn spawns nothing, and
    // the spawner goes on with the next.
    cc::Object* tmpl = a >= 0 && a < static_cast<int>(SpawnObjects.size()) ? SpawnObjects[a].get() : nullptr;
    if (!tmpl) {
        cc::LogWarning("runner: there is no spawn template " + std::to_string(a));
        return;
    }
    SpawnPosition = SpawnPositionFor(a, b);
    cc::World& w = world();
    cc::Object& copy = w.Instantiate(*tmpl, SpawnPosition);
    copy.SetLocalRotation({0, 0, 0});
    ++spawned;
    // Exactly one child marks a template that carries a gift. Problems applies the same test, so
    // the two must change together.
    if (copy.children().size() == 1)
        if (cc::Object* child = w.Get(copy.Child(0))) child->SetLocalPosition(kGiftOnTemplate);
    // Despite its name this is the duration of the crossing: a larger value makes the copy slower.
    // The limited value is written back to the field, so it also holds for later copies.
    ObjectFallSpeed = std::clamp(ObjectFallSpeed, kShortestCrossing, kLongestCrossing);
    // Once across, the copy is off screen for good: it goes, so a long run does not pile them up.
    cc::ObjectRef ref(&copy);
    Rt().motion()
        .WorldMoveX(copy, kSlideEndX, ObjectFallSpeed)
        .Ease(cc::Easing::Linear)
        .OnComplete(this, [ref] {
            // A contact may have destroyed the copy before its crossing ended. The reference then
            // gives null and nothing is left to do.
            if (cc::Object* o = ref.get()) o->world().Destroy(o->id());
        });
    cc::Log(" Falling  Speed is == " + std::to_string(ObjectFallSpeed));
}

// BirdOut and BirdBack start each other on completion, so the bird flies to and fro without a
// sequence or a test in Update. The first flight starts from wherever the scene has placed the
// bird.
void ScrollBackground::BirdOut() {
    cc::Object* bird = Bird.get();
    if (!bird) return;
    Rt().motion().Move(*bird, kBirdFar, 9.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        BirdBack();
    });
}

void ScrollBackground::BirdBack() {
    cc::Object* bird = Bird.get();
    if (!bird) return;
    // A negative x scale mirrors the bird for the way back. The callback below must undo it,
    // because BirdOut does not set the scale.
    bird->SetLocalScale(kBirdBack);
    Rt().motion().Move(*bird, kBirdNear, 5.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        if (cc::Object* b = Bird.get()) b->SetLocalScale(kBirdOut);
        BirdOut();
    });
}

// Buttons -----------------------------------------------------------------------------------------------

void ScrollBackground::Baby_Jump() {
    // The arrow goes on the first press, even if the jump itself is refused below.
    kit::SetActive(arrow, false);
    cc::Object* baby = Baby.get();
    // EffectOn deactivates the baby, so this test also makes the jump button do nothing once the
    // round is over.
    if (!baby || !baby->activeInHierarchy() || !baby->body) return;
    // One push per landing: pushes in the air would add up and carry the baby off the top of the screen.
    if (!baby->body->grounded) return;
    // Turns this object's rotation, not the baby's, into its upward direction. At 0 degrees up is
    // (0, 1); at 90 degrees it is (-1, 0), so the push goes to the left.
    const float turn = object().worldRotationZ() * 3.14159265f / 180.0f;
    const cc::Vec3 up{-std::sin(turn), std::cos(turn), 0};
    Rt().physics().AddForce(*baby, up * kJumpForce);
}

void ScrollBackground::RightButton() {
    if (cc::Object* car = Car.get()) Rt().motion().MoveX(*car, kSideStep, kSideTime);
}

void ScrollBackground::LeftButton() {
    if (cc::Object* car = Car.get()) Rt().motion().MoveX(*car, -kSideStep, kSideTime);
}

void ScrollBackground::PauseButton() {
    cc::Clock& clock = Rt().clock();
    // PauseNumber is 0 while running and 1 while paused. The first press raises it to 1, stops the
    // clock and shows the play icon; the second raises it to 2, which restarts the clock, returns
    // the number to 0 and brings back the pause icon.
    if (PauseNumber++ == 0) clock.SetTimeScale(0);
    if (PauseNumber == 2) {
        clock.SetTimeScale(1);
        PauseNumber = 0;
    }
    if (cc::Object* icon = PauseIcon.get(); icon && icon->image)
        icon->image->resource = PauseNumber == 1 ? kPlayIcon : kPauseIcon;
}

void ScrollBackground::ReplayGame() {
    Rt().clock().SetTimeScale(1);
    Rt().scenes().LoadScene(Rt().scenes().currentIndex());
}

void ScrollBackground::ExitGame() {
    // The game may be left while paused. Start resets the clock only for this scene, so it has to
    // run again before another one is loaded.
    Rt().clock().SetTimeScale(1);
    Rt().scenes().LoadScene(kExitIndex);
    ads::ShowBanner();
}

void ScrollBackground::EffectOn() {
    ended = true;
    // Ends the spawner, so no new copies appear. Update does not look at ended, and the background
    // goes on scrolling.
    StopAllSequences();
    kit::SetActive(Baby, false);
    if (cc::Object* c = canvas.get(); c && c->canvas) c->canvas->sortingOrder = kEndLayer;
}

// Feedback ----------------------------------------------------------------------------------------------

std::vector<std::string> ScrollBackground::Problems() const {
    // Begins with the base class's findings and collects all of its own, so one call reports
    // everything instead of stopping at the first problem.
    std::vector<std::string> out = FeedbackController::Problems();
    // Four is tied to the offset worked out in Start: a strip of another length would wrap with a
    // gap or an overlap.
    if (BG.size() != 4)
        out.push_back("ScrollBackground: 'BG' needs four tiles, found " + std::to_string(BG.size()));
    for (std::size_t i = 0; i < BG.size(); ++i)
        if (cc::Object* t = BG[i].get(); !t || !t->sprite)
            out.push_back("ScrollBackground: tile " + std::to_string(i) + " has no sprite");
    // The count goes with the range drawn in Awake, as the seven templates below go with the range
    // drawn in Spawner. Change each pair together.
    if (spritesTestDriveBG.size() != 3)
        out.push_back("ScrollBackground: 'spritesTestDriveBG' needs three pictures, found " +
                      std::to_string(spritesTestDriveBG.size()));
    if (SpawnObjects.size() != 7)
        out.push_back("ScrollBackground: 'SpawnObjects' needs seven templates, found " +
                      std::to_string(SpawnObjects.size()));
    for (std::size_t i = 0; i < SpawnObjects.size(); ++i) {
        const cc::Object* t = SpawnObjects[i].get();
        if (!t) {
            out.push_back("ScrollBackground: spawn template " + std::to_string(i) + " is missing");
            continue;
        }
        const cc::Object* gift = t->children().size() == 1 ? t->world().Get(t->Child(0)) : nullptr;
        // A hurdle is touched directly, so tag and shape must be on the template itself; for a
        // gift they must be on its only child. Without either, a copy would cross the screen with
        // no effect.
        const bool hurdle = t->tag == "Hurdles" && t->shape;
        const bool gifted = gift && gift->tag == "Gift" && gift->shape;
        if (!hurdle && !gifted)
            out.push_back("ScrollBackground: spawn template " + std::to_string(i) +
                          " is neither a hurdle (tag 'Hurdles' with a shape) nor carries one gift");
    }
    if (cc::Object* b = Baby.get(); !b || !b->body)
        out.push_back("ScrollBackground: 'Baby' has no rigid body");
    if (cc::Object* c = canvas.get(); !c || !c->canvas)
        out.push_back("ScrollBackground: 'canvas' is no UI layer");
    return out;
}

// Contacts ----------------------------------------------------------------------------------------------

void CarCollision::Start() {
    // A reference set in the scene is replaced only if a tagged object is found; otherwise it
    // stays.
    if (cc::Object* s = world().FindWithTag("ScreenShake")) shake = cc::ObjectRef(s);
}

void CarCollision::OnContactBegin(cc::Object& other) {
    // Contacts count only on the object named kArea; on any other object this component does
    // nothing.
    if (object().name != kArea) return;
    cc::Log("Colliding 1");
    cc::Log("Colliding 2");
    if (other.tag == "Gift")
        Gift(other);
    else if (other.tag == "Hurdles")
        Hurdle(other);
}

void CarCollision::Gift(cc::Object& gift) {
    cc::Log(" Coin Colliding ");
    ScrollBackground* run = ScrollBackground::instance.get();
    GameManager& gm = GameManager::Instance();
    gm.Gift_Score += kGiftPoints;
    if (run) {
        run->TaskPlay();
        kit::PlayParticles(run->stars);
        run->AppreciationPlay();
    }
    kit::AddCoins(kGiftCoins);
    cc::Log("gift coin is" + std::to_string(gm.Gift_Score));
    // The gift and the spawned copy that carries it; never a scene root the gift was put under by hand.
    cc::World& w = gift.world();
    cc::Object* parent = w.Get(gift.parent());
    const bool spawnedCopy = parent && !parent->parent();
    // Destroying the parent takes the gift with it, so gift must not be used after this. The lines
    // below need only run and gm.
    w.Destroy(spawnedCopy ? parent->id() : gift.id());
    if (!run) return;
    constexpr cc::Color kLit{1, 1, 1, 1};
    // The comparisons are exact, so the score has to land on 20, 30 and 40. Starting from 0, that
    // requires kGiftPoints to divide 10: steps of 5 light all three stars, while steps of 15 would
    // pass over 20 and 40.
    if (gm.Gift_Score == 20) SetSpriteColour(run->Star1, kLit);
    if (gm.Gift_Score == 30) SetSpriteColour(run->Star2, kLit);
    if (gm.Gift_Score == 40) SetSpriteColour(run->Star3, kLit);
}

void CarCollision::Hurdle(cc::Object& hurdle) {
    cc::Log(" Hurdles Colliding ");
    ScrollBackground* run = ScrollBackground::instance.get();
    GameManager& gm = GameManager::Instance();
    ++gm.HurdlesNo;
    if (run) kit::PlaySound(run->Wrong);
    if (cc::Runtime* rt = cc::Runtime::Current(); rt && rt->services().vibration)
        rt->services().vibration->Vibrate();
    if (cc::Object* s = shake.get())
        if (auto* sh = s->Get<Shake>()) sh->ShakeCam();
    // A hurdle of this name survives the hit, and since the count was raised above, touching it
    // again costs another hit.
    if (hurdle.name == kStaysName)
        cc::Log(" BBBBBBB ");
    else
        hurdle.world().Destroy(hurdle.id());
    if (!run) return;
    constexpr cc::Color kGone{1, 1, 1, 0};
    // Each heart stands for two hits: the second, fourth and sixth take one away, and the odd ones
    // change no heart.
    if (gm.HurdlesNo == 2) SetSpriteColour(run->Heart1, kGone);
    if (gm.HurdlesNo == 4) SetSpriteColour(run->Heart2, kGone);
    // Testing for exactly six lets the ending run once: a seventh hit returns here and opens no
    // second panel.
    if (gm.HurdlesNo != 6) return;
    SetSpriteColour(run->Heart3, kGone);
    // Losing all hearts is a failure only with no points. Six hits with a score of 10 open
    // LevelPass and show "10".
    if (gm.Gift_Score <= 0) {
        kit::SetActive(run->FailedPanel, true);
        run->EffectOn();
    } else {
        kit::SetActive(run->LevelPass, true);
        run->EffectOn();
        if (cc::Object* t = run->GiftText.get(); t && t->text) t->text->text = std::to_string(gm.Gift_Score);
    }
    if (cc::Object* b = run->Baby.get())
        if (auto* anim = b->Get<cc::Animator>()) anim->SetEnabled(false);
    cc::Log("Reload Scene");
}

}  // namespace game
