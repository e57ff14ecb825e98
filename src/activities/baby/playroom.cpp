/*
 * Runs a free-play scene in which each tap handler answers on its own and no order of taps is
 * required. The handlers meet in two places: the drumming flag, which DrumPlay raises and
 * AfterDrumPlay lowers, and BabyHappy, which toys, the owl and the end of a drum clip use to move
 * the baby unless that flag is up. Picture changes go through one wrapping counter helper, with a
 * separate counter per object. A looping coroutine moves the hint arrow alongside the taps, and
 * Problems checks the scene data the handlers rely on.
 */
#include "activities/baby/playroom.h"

#include <iterator>
#include <string>

#include "ads/adverts.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<PlayingScene> PlayingScene::instance;

// The quoted names are independent of the C++ members: renaming a member leaves its string as it
// was, and scene data refers to the string. Spellings such as "Stcik2" and "Frmecount" therefore
// have to stay in step with that data.
CC_REGISTER_COMPONENT(PlayingScene) {
    kit::RegisterFeedback(r);
    r.Field("Toys", &PlayingScene::Toys)
        .Field("Unicornbaby", &PlayingScene::Unicornbaby)
        .Field("Owl", &PlayingScene::Owl)
        .Field("Frame1", &PlayingScene::Frame1)
        .Field("Frame2", &PlayingScene::Frame2)
        .Field("Drum", &PlayingScene::Drum)
        .Field("Stick1", &PlayingScene::Stick1)
        .Field("Stcik2", &PlayingScene::Stcik2)
        .Field("ArrowIndi", &PlayingScene::ArrowIndi)
        .Field("NextbtnImage", &PlayingScene::NextbtnImage)
        .Field("StarsClick", &PlayingScene::StarsClick)
        .Field("babsounds", &PlayingScene::babsounds)
        .Field("starstext", &PlayingScene::starstext)
        .Field("owlcount", &PlayingScene::owlcount)
        .Field("Frmecount", &PlayingScene::Frmecount)
        .Field("Frme2count", &PlayingScene::Frme2count)
        .Field("NextCount", &PlayingScene::NextCount)
        .Field("drumming", &PlayingScene::drumming);
    r.Op("Toyplay", &PlayingScene::Toyplay)
        .Op("OwlChange", &PlayingScene::OwlChange)
        .Op("Frame1Change", &PlayingScene::Frame1Change)
        .Op("Frame2Change", &PlayingScene::Frame2Change)
        .Op("DrumPlay", &PlayingScene::DrumPlay)
        .Op("AfterDrumPlay", &PlayingScene::AfterDrumPlay)
        .Op("NextBtn", &PlayingScene::NextBtn)
        .Op("Home", &PlayingScene::Home)
        .Op("babysoundsPlay", &PlayingScene::babysoundsPlay);
}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr const char* kHappy = "UnicornHappy";
constexpr const char* kDrum = "UnicornDrum";

// Gives null both for an object that cannot be resolved and for one without an animator, so
// callers need a single check.
cc::Animator* PlayerOf(const cc::ObjectRef& o) {
    cc::Object* x = o.get();
    return x ? x->Get<cc::Animator>() : nullptr;
}

void SetImage(const cc::ObjectRef& o, const std::string& resource) {
    if (cc::Object* x = o.get(); x && x->image) x->image->resource = resource;
}

void SetDrumButton(const cc::ObjectRef& drum, bool on) {
    if (cc::Object* d = drum.get(); d && d->button) d->button->interactable = on;
}

/// Counts a picture on: 1, 2, ... last, and from then on 2 ... last again (the counter wraps to 1 when it
/// reaches the last picture, so the next tap shows picture 2).
int NextPicture(int& counter, int last) {
    // Incrementing first makes a counter of 0 yield picture 1. With last = 3 the results run 1, 2,
    // 3, 2, 3. The value of last has to be at least 2, or the second call would return a picture
    // past the end.
    const int shown = ++counter;
    if (counter >= last) counter = 1;
    return shown;
}
}  // namespace

void PlayingScene::Start() {
    instance = this;
    ads::StartBanner(*this, "PlayingScene");
    // Zero means no picture has been chosen yet, so the first tap on each piece gives picture 1
    // whatever the scene data held in these fields.
    owlcount = Frmecount = Frme2count = NextCount = 0;
    drumming = false;
    StartSequence(HintTour());
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void PlayingScene::OnDestroy() {
    // The handle may already point at a newer controller whose Start ran before this teardown;
    // clearing it without the test would drop that one.
    if (instance.get() == this) instance.reset();
}

cc::Sequence PlayingScene::HintTour() {
    constexpr int kSpots = static_cast<int>(std::size(kTourSpots));
    for (;;) {
        co_await cc::Wait(1.0f);
        for (int i = 0; i < kSpots; ++i) {
            kit::SetActive(ArrowIndi, true);
            if (cc::Object* a = ArrowIndi.get()) a->SetLocalPosition(kTourSpots[i]);
            co_await cc::Wait(2.0f);
            kit::SetActive(ArrowIndi, false);
            // After the last spot, these 2 s and the 1 s at the top of the loop add up to the same
            // 3 s gap as between the other spots. With six spots a round lasts 1 + 5 × 5 + 4 = 30
            // s.
            co_await cc::Wait(i + 1 < kSpots ? 3.0f : 2.0f);
        }
    }
}

void PlayingScene::BabyHappy() {
    if (drumming) return;
    if (cc::Animator* a = PlayerOf(Unicornbaby)) a->Play(kHappy, true);
}

// Taps ----------------------------------------------------------------------------------------------------

void PlayingScene::Toyplay(int i) {
    // Toys are numbered from 1 by the caller: 1 gives Toys[0], while 0 or size + 1 ends in the
    // warning below with nothing played.
    cc::Object* toy = i >= 1 && i <= static_cast<int>(Toys.size()) ? Toys[i - 1].get() : nullptr;
    cc::Animator* anim = toy ? toy->Get<cc::Animator>() : nullptr;
    if (!anim) {
        cc::LogWarning("playroom: there is no toy " + std::to_string(i) + " to play");
        return;
    }
    anim->SetEnabled(true);
    anim->Reset();
    BabyHappy();
    babysoundsPlay();
    kit::SetActive(NextbtnImage, true);
}

void PlayingScene::OwlChange() {
    // One number serves both layers, so the owl and its closed eyes stay matched, for example
    // "bird/2" with "bird/closed_eye2". The count moves on even when the owl is missing.
    const int picture = NextPicture(owlcount, kOwlPictures);
    if (cc::Animator* a = PlayerOf(Owl)) {
        a->SetEnabled(true);
        a->Reset();
    }
    BabyHappy();
    SetImage(Owl, "bird/" + std::to_string(picture));
    if (cc::Object* owl = Owl.get()) {
        cc::ObjectRef lid(owl->world().Get(owl->Child(0)));
        SetImage(lid, "bird/closed_eye" + std::to_string(picture));
    }
}

void PlayingScene::Frame1Change() {
    SetImage(Frame1, "frame1/" + std::to_string(NextPicture(Frmecount, kFrame1Pictures)));
}

void PlayingScene::Frame2Change() {
    babysoundsPlay();
    SetImage(Frame2, "frame2/p" + std::to_string(NextPicture(Frme2count, kFrame2Pictures)));
}

void PlayingScene::DrumPlay() {
    if (drumming) {
        cc::LogWarning("playroom: the baby is drumming already");
        return;
    }
    cc::Animator* anim = PlayerOf(Unicornbaby);
    if (!anim) {
        // Without the drum clip nothing would ever give the drum back.
        cc::LogWarning("playroom: the baby has no animation player to drum with");
        return;
    }
    // Raised only once the player is known to exist. From here until AfterDrumPlay a second
    // DrumPlay is refused, even if it does not come from the button disabled below.
    drumming = true;
    SetDrumButton(Drum, false);
    kit::SetActive(Stick1, false);
    kit::SetActive(Stcik2, false);
    anim->Reset();
    anim->Play(kDrum, true);
}

void PlayingScene::AfterDrumPlay() {
    babysoundsPlay();
    // Has to fall before BabyHappy, which returns at once while the flag is up.
    drumming = false;
    BabyHappy();
    SetDrumButton(Drum, true);
    kit::SetActive(Stick1, true);
    kit::SetActive(Stcik2, true);
}

// The end ---------------------------------------------------------------------------------------------------

void PlayingScene::NextBtn() {
    ++NextCount;
    ParticlesPlay();
    AppreciationPlay();
    TaskPlay();
    // Both tests see the count after this press: press 1 opens the reward screen, press 2 leaves,
    // and a further press only repeats the effects above.
    if (NextCount == 1) kit::ShowRewardScreen(StarsClick);
    if (NextCount == 2) kit::LoadScene(kHub);
}

void PlayingScene::Home() {
    kit::LoadScene(kHub);
}

// Feedback --------------------------------------------------------------------------------------------------

void PlayingScene::babysoundsPlay() {
    kit::PlayRandomSound(babsounds, 7);
}
// Scene data ------------------------------------------------------------------------------------------------

std::vector<std::string> PlayingScene::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    // Reported toy numbers start at 1 to match the argument of Toyplay.
    for (std::size_t i = 0; i < Toys.size(); ++i)
        if (!PlayerOf(Toys[i]))
            out.push_back("PlayingScene: toy " + std::to_string(i + 1) + " has no animation player");
    if (cc::Animator* a = PlayerOf(Unicornbaby)) {
        // BabyHappy and DrumPlay choose these states by name. Without the drum state its end
        // signal would not come, and the drum would stay locked.
        for (const char* s : {kHappy, kDrum}) {
            bool found = false;
            for (const cc::AnimState& st : a->states) found = found || st.name == s;
            if (!found)
                out.push_back(std::string("PlayingScene: the baby's animation player has no state '") + s +
                              "'");
        }
    } else {
        out.push_back("PlayingScene: 'Unicornbaby' has no animation player");
    }
    cc::Object* owl = Owl.get();
    cc::Object* lid = owl ? owl->world().Get(owl->Child(0)) : nullptr;
    if (!owl || !owl->image || !lid || !lid->image)
        out.push_back("PlayingScene: 'Owl' needs an image and a child 0 image (its closed eyes)");
    for (const cc::ObjectRef* f : {&Frame1, &Frame2})
        if (cc::Object* x = f->get(); !x || !x->image)
            out.push_back("PlayingScene: a picture frame has no image");
    // SetDrumButton skips a missing button silently, so the gap is reported here.
    if (cc::Object* d = Drum.get(); !d || !d->button) out.push_back("PlayingScene: 'Drum' has no button");
    return out;
}

}  // namespace game
