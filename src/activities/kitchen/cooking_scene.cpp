/*
 * Drives a kitchen visit: a sliding menu picks one of four dishes, the dish opens, and NextTrue
 * closes it and brings the menu back. The fruit dish is staged here as a chain of tweens in which
 * one step's completion starts the next, so objects arrive before the following step relies on
 * them. LastFeed holds the chosen dish and CookingNo the finished one; both sit in GameManager so
 * that they outlast the scene reload a second dish causes. The check flag decides whether the
 * pointer or a tween moves the knife, and Fruitno ties guide lines, slices and food to one fruit.
 */
#include "activities/kitchen/cooking_scene.h"

#include <array>
#include <string>

#include "activities/kitchen/cooking_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/arming.h"
#include "kit/drag_tool.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<CookingScene> CookingScene::instance;

CC_REGISTER_COMPONENT(CookingScene) {
    kit::RegisterFeedback(r);
    r.Field("Grid", &CookingScene::Grid)
        .Field("Content", &CookingScene::Content)
        .Field("FruitScene", &CookingScene::FruitScene)
        .Field("CuttingBoard", &CookingScene::CuttingBoard)
        .Field("Knife", &CookingScene::Knife)
        .Field("Plate", &CookingScene::Plate)
        .Field("MilkBoiling", &CookingScene::MilkBoiling)
        .Field("Sandwich", &CookingScene::Sandwich)
        .Field("Soup", &CookingScene::Soup)
        .Field("StarsClick", &CookingScene::StarsClick)
        .Field("VideoPanel", &CookingScene::VideoPanel)
        .Field("Next", &CookingScene::Next)
        .Field("ArrowForEatFruit", &CookingScene::ArrowForEatFruit)
        .Field("Arrowfruitserve", &CookingScene::Arrowfruitserve)
        .Field("starstext", &CookingScene::starstext)
        .Field("Fruits", &CookingScene::Fruits)
        .Field("AppleSlice", &CookingScene::AppleSlice)
        .Field("EatSlice", &CookingScene::EatSlice)
        .Field("BerrySlice", &CookingScene::BerrySlice)
        .Field("BananaSlice", &CookingScene::BananaSlice)
        .Field("DishDone", &CookingScene::DishDone)
        .Field("MomExp", &CookingScene::MomExp)
        .Field("cutsound", &CookingScene::cutsound)
        .Field("Eatsound", &CookingScene::Eatsound)
        .Field("Letscut", &CookingScene::Letscut)
        .Field("FireOn", &CookingScene::FireOn)
        .Field("Stoveon", &CookingScene::Stoveon)
        .Field("MilkPour", &CookingScene::MilkPour)
        .Field("Drinksound", &CookingScene::Drinksound)
        .Field("FlourPour", &CookingScene::FlourPour)
        .Field("SaltSound", &CookingScene::SaltSound)
        .Field("Fruitno", &CookingScene::Fruitno)
        .Field("fruitcounter", &CookingScene::fruitcounter)
        .Field("NextCount", &CookingScene::NextCount)
        .Field("check", &CookingScene::check);
    // Invoke starts some of these by name, such as "FruitCuttingOn", "NextBtn" and
    // "NextBerryTrue", so a renamed op needs its Invoke string changed too.
    r.Op("SelectionOfFood", &CookingScene::SelectionOfFood)
        .Op("Home", &CookingScene::Home)
        .Op("NextBtn", &CookingScene::NextBtn)
        .Op("NextBtnAfter2star", &CookingScene::NextBtnAfter2star)
        .Op("Celebrate", &CookingScene::Celebrate)
        .Op("CrossUnlock", &CookingScene::CrossUnlock)
        .Op("KnifeButton", &CookingScene::KnifeButton)
        .Op("DelayAdLoad", &CookingScene::DelayAdLoad)
        .Op("FruitCuttingOn", &CookingScene::FruitCuttingOn)
        .Op("NextTrue", &CookingScene::NextTrue)
        .Op("KnifeOut", &CookingScene::KnifeOut)
        .Op("PlateComeToServe", &CookingScene::PlateComeToServe)
        .Op("Eatingtime", &CookingScene::Eatingtime)
        .Op("Waitfor", &CookingScene::Waitfor)
        .Op("NextBerryTrue", &CookingScene::NextBerryTrue)
        .Op("PlateCome", &CookingScene::PlateCome);
}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr const char* kSelf = "CookingScene";

// Where the steps put things, in the scene's own units.
constexpr cc::Vec3 kMenuDrop{4.578257f, 77.20008f, 0};
constexpr cc::Vec3 kMenuRest{4.578257f, -94, 0};
constexpr cc::Vec3 kBoardIn{0, -129, 0};
constexpr cc::Vec3 kBoardAway{1473, -129, 0};
constexpr cc::Vec3 kBoardDone{-1833, -129, 0};
constexpr cc::Vec3 kPlateServe{333, -131, 0};
constexpr cc::Vec3 kPlateEat{141, -135, 0};
constexpr cc::Vec3 kPlateDone{1235, -131, 0};
constexpr cc::Vec3 kFruitGrown{80, 80, 80};
/// The knife's touch shape while it cuts, in its own units.
constexpr cc::Vec3 kKnifeBox{1.2f, 1.2f, 1};
constexpr cc::Vec3 kCutSliceBox{1.5f, 1, 1};
// Used for the slices being eaten from the plate; the smaller box above is for slices being
// carried to it.
constexpr cc::Vec3 kPlateSliceBox{2.6f, 1.6f, 1};
// The order matters: Update pairs entry i with DishDone[i], so the badges have to be listed as
// fruit, milk, sandwich, soup.
constexpr std::array<int, 4> kDishCodes{CookingScene::kFruitDish, CookingScene::kMilkDish,
                                        CookingScene::kSandwichDish, CookingScene::kSoupDish};

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Motion& Motion() {
    return Rt().motion();
}
using kit::At;
// Returns the builder, so callers can still add a delay or a completion step to the move.
cc::TweenBuilder Glide(cc::Object& o, cc::Vec3 to, float seconds) {
    return Motion().Move(o, to, seconds).Ease(cc::Easing::Linear);
}
bool IsDish(int code) {
    for (int c : kDishCodes)
        if (c == code) return true;
    return false;
}
}  // namespace

cc::Vec3 CookingScene::GuideLineAt(int fruit, int line) {
    static constexpr std::array<std::array<cc::Vec3, 3>, kFruits> kLines{{
        {cc::Vec3{43.1f, -77.1f, 0}, {1.8f, -84.8f, 0}, {-39.8f, -84.8f, 0}},
        {cc::Vec3{43.1f, -53.8f, 0}, {1.8f, -61.5f, 0}, {-39.8f, -61.5f, 0}},
        {cc::Vec3{79.8f, -81.8f, 0}, {26.5f, -88.2f, 0}, {-39.8f, -86.8f, 0}},
    }};
    // Both indexes are checked before the casts, since a negative value turned into size_t would
    // index far outside the table.
    if (fruit < 0 || fruit >= kFruits || line < 0 || line >= 3) return {};
    return kLines[static_cast<std::size_t>(fruit)][static_cast<std::size_t>(line)];
}

// Start and every frame -------------------------------------------------------------------------------

void CookingScene::Start() {
    Fruitno = 0;
    fruitcounter = 1;
    check = false;
    NextCount = 0;
    instance = this;
    GameManager& gm = GameManager::Instance();
    ads::CountScene();
    // These counters live in GameManager and outlast the scene, so without this a reload for a
    // second dish would begin with the first dish's counts.
    gm.Cuttingcounter = gm.Cutting2counter = gm.Slice = gm.AppleSlice = 0;
    gm.SoupMakingIs = false;
    ads::FirstVisit(kSelf);
    // A dish code here means the scene was reloaded by SelectionOfFood, so the menu is skipped.
    // CookingNo is left as it is, which keeps the finished dish's badge showing.
    const int dish = gm.LastFeed;
    if (IsDish(dish)) {
        ParticlesPlay();
        TaskPlay();
        kit::SetActive(Grid, false);
        OpenDish(dish);
    } else {
        kit::SetActive(Grid, true);
        SlideMenuIn();
    }
    StartSequence(MomVoices());
    ads::StartBanner(*this, kSelf);
}

void CookingScene::Update() {
    // While check is true the knife is put at the pointer every frame, which would override any
    // tween on it. That is why check is set only after the knife has glided in and is cleared
    // before it glides out.
    if (check)
        if (cc::Object* knife = Knife.get()) knife->SetWorldPosition(Rt().input().worldPosition());
    kit::ShowWallet(starstext);
    const int done = GameManager::Instance().CookingNo;
    // Bounded by both lists, so a short DishDone is fine. CookingNo holds a single code, so at
    // most one dish's badge is on, and SetActive is called only when a badge's state has to
    // change.
    for (std::size_t i = 0; i < kDishCodes.size() && i < DishDone.size(); ++i)
        if (cc::Object* badge = DishDone[i].get(); badge && badge->activeSelf() != (done == kDishCodes[i]))
            badge->SetActive(done == kDishCodes[i]);
}

void CookingScene::OnDestroy() {
    // Leaves the handle alone if another CookingScene has already claimed it.
    if (instance.get() == this) instance.reset();
}

cc::Sequence CookingScene::MomVoices() {
    // Never ends by itself. The waits add up to seven seconds a round, so voices start at about 1
    // s, 8 s and 15 s after Start.
    for (;;) {
        co_await cc::Wait(1.0f);
        // Picks among three voices, which is why Problems asks for at least three in MomExp.
        kit::PlayRandomSound(MomExp, 3);
        co_await cc::Wait(6.0f);
    }
}

void CookingScene::DelayAdLoad() {
    ads::ShowBanner();
}

// The menu --------------------------------------------------------------------------------------------

void CookingScene::SlideMenuIn() {
    cc::Object* content = Content.get();
    if (!content) return;
    cc::ObjectRef ref(content);
    // The menu first goes to y 77.2 and then settles at -94, taking 0.8 s for each leg. The second
    // leg starts from the completion, as two moves at once would compete for the position, and the
    // reference covers content destroyed in between.
    Glide(*content, kMenuDrop, 0.8f).OnComplete(this, [ref] {
        if (cc::Object* c = ref.get()) Glide(*c, kMenuRest, 0.8f);
    });
}

void CookingScene::OpenDish(int code) {
    switch (code) {
        case kFruitDish:
            // The fruit dish has no single object to switch on; it starts a second later through
            // its own staged entry.
            Invoke("FruitCuttingOn", 1.0f);
            break;
        case kMilkDish:
            kit::SetActive(MilkBoiling, true);
            break;
        case kSandwichDish:
            kit::SetActive(Sandwich, true);
            break;
        case kSoupDish:
            kit::SetActive(Soup, true);
            break;
        default:
            break;
    }
}

void CookingScene::SelectionOfFood(int type) {
    GameManager& gm = GameManager::Instance();
    // Stored before any reload, because the next Start reads it to open the dish. NextTrue uses it
    // later to know which dish to close.
    gm.LastFeed = type;
    SoundsPlay();
    kit::SetActive(Grid, false);
    if (!IsDish(type)) return;
    // A second dish in one visit starts from a fresh scene; the start opens it straight away.
    if (gm.CookingNo != 0) {
        kit::LoadScene(kSelf);
        return;
    }
    OpenDish(type);
}

void CookingScene::Home() {
    SoundsPlay();
    GameManager& gm = GameManager::Instance();
    // A CookingNo of zero means nothing has been cooked, so the first dish of the next visit opens
    // without a reload and no badge is left from this one.
    gm.LastFeed = gm.CookingNo = 0;
    kit::LoadScene(kHub);
}

void CookingScene::NextBtn() {
    SoundsPlay();
    GameManager& gm = GameManager::Instance();
    gm.LastFeed = gm.CookingNo = 0;
    // The old value is compared: the first call sees 0 and shows the reward screen, the second
    // sees 1 and loads the hub.
    if (NextCount++ == 0)
        kit::ShowRewardScreen(StarsClick);
    else
        kit::LoadScene(kHub);
}

void CookingScene::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}

void CookingScene::Celebrate() {
    StageFeedback();
    // This delayed call counts in NextCount like a press, so after a celebration the reward screen
    // appears by itself and the next press leaves.
    Invoke("NextBtn", 2.0f);
}

void CookingScene::CrossUnlock() {
    kit::SetActive(VideoPanel, false);
}

void CookingScene::KnifeButton() {
    if (cc::Object* knife = Knife.get()) Glide(*knife, kKnifeHome, 0.5f);
}

// Feedback --------------------------------------------------------------------------------------------

void CookingScene::StageFeedback() {
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
}

// The fruit dish --------------------------------------------------------------------------------------

void CookingScene::FruitCuttingOn() {
    kit::PlaySound(Letscut);
    TaskPlay();
    kit::SetActive(FruitScene, true);
    cc::Object* board = CuttingBoard.get();
    if (!board) return;
    // Board, fruit and knife take 0.5 s each, one after the other, so cutting can begin 1.5 s
    // after this call.
    Glide(*board, kBoardIn, 0.5f).OnComplete(this, [this] {
        // Chosen once per dish. The guide lines, the plate's slices and the food to eat are all
        // looked up by this number, so it must not change until the dish is finished.
        Fruitno = Rt().random().Range(0, kFruits);
        cc::Object* fruit = At(Fruits, Fruitno);
        // The chain stops here, so no knife arrives when there is nothing to cut.
        if (!fruit) {
            cc::LogWarning(std::string("kitchen: there is no fruit ").append(std::to_string(Fruitno)));
            return;
        }
        fruit->SetActive(true);
        Motion().Scale(*fruit, kFruitGrown, 0.5f).Ease(cc::Easing::OutBounce).OnComplete(this, [this] {
            cc::Object* knife = Knife.get();
            if (!knife) return;
            Glide(*knife, kKnifeHome, 0.5f).OnComplete(this, [this] {
                cc::Object* k = Knife.get();
                if (!k) return;
                // Set at the end of the glide, so from the next Update the knife follows the
                // pointer instead of the tween.
                check = true;
                kit::MakeTool<KnifeDrag>(*k, kKnifeBox);
                // The guide lines belong to the cutter, not to this scene. Without a cutter the
                // knife is still armed, but no line is placed.
                KnifeColl2* cutter = KnifeColl2::instnce.get();
                if (!cutter) return;
                for (int line = 0; line < 3; ++line)
                    if (cc::Object* l = At(cutter->WhiteLine, line)) {
                        l->SetLocalPosition(GuideLineAt(Fruitno, line));
                        // All three lines are positioned now, but only the first is shown; the
                        // other two stay inactive.
                        l->SetActive(line == 0);
                    }
            });
        });
    });
}

void CookingScene::KnifeOut() {
    StageFeedback();
    // Cleared before the exit glide, because Update would otherwise pull the knife back to the
    // pointer each frame.
    check = false;
    cc::Object* knife = Knife.get();
    if (knife) {
        kit::RetireTool<KnifeDrag>(*knife);
        // With the delay the knife is gone 0.9 s after this call. Its drag tool is removed first,
        // so it cannot be picked up on the way out.
        Glide(*knife, kKnifeGone, 0.6f).Delay(0.3f);
    }
    kit::SetActive(Arrowfruitserve, false);
}

// Returns a pointer to one of this component's own lists, valid only as long as the component
// lives. An unknown Fruitno gives null, which callers have to test.
const std::vector<cc::ObjectRef>* CookingScene::SlicesOnPlate() const {
    switch (Fruitno) {
        case kApple:
            return &AppleSlice;
        case kBerry:
            return &BerrySlice;
        case kBanana:
            return &BananaSlice;
        default:
            return nullptr;
    }
}

void CookingScene::PlateComeToServe() {
    cc::Object* plate = Plate.get();
    if (!plate) return;
    Glide(*plate, kPlateServe, 0.5f).OnComplete(this, [this] {
        kit::SetActive(Arrowfruitserve, true);
        // The slices on the plate appear only after it has arrived. A null list skips this step
        // alone; the cut slices below still get their tools.
        if (const auto* places = SlicesOnPlate())
            for (int i = 0; i < kSlices; ++i) kit::SetActive(At(*places, i), true);
        // The cut slices of the fruit on the board: the other fruits' slices of these names are inactive.
        for (int n = 1; n <= kSlices; ++n)
            if (cc::Object* s = world().Find(Numbered("S", n))) kit::MakeTool<FruitDrag>(*s, kCutSliceBox);
    });
}

void CookingScene::Eatingtime() {
    kit::SetActive(Arrowfruitserve, false);
    if (cc::Object* board = CuttingBoard.get()) Glide(*board, kBoardAway, 0.5f);
    // The plate waits 0.3 s for the board to start clearing, so the eating arrow appears 0.8 s
    // after this call.
    if (cc::Object* plate = Plate.get())
        Glide(*plate, kPlateEat, 0.5f).Delay(0.3f).OnComplete(this, [this] {
            kit::SetActive(ArrowForEatFruit, true);
        });
    // The apple has a separate list for eating; berry and banana are eaten from the same slices
    // that were shown on the plate.
    const std::vector<cc::ObjectRef>* food = Fruitno == kApple ? &EatSlice : SlicesOnPlate();
    if (!food) return;
    for (int i = 0; i < kSlices; ++i)
        if (cc::Object* s = At(*food, i)) kit::MakeTool<CookingDrag>(*s, kPlateSliceBox);
}

void CookingScene::NextTrue() {
    kit::SetActive(Next, true);
    StageFeedback();
    GameManager& gm = GameManager::Instance();
    // Writing the finished code to CookingNo does two things: Update shows that dish's badge, and
    // SelectionOfFood reloads the scene for the next choice. A LastFeed that is no dish records
    // nothing, but the menu still returns.
    switch (gm.LastFeed) {
        case kFruitDish:
            gm.CookingNo = kFruitDish;
            // The other dishes are closed by hiding one object; here the board and plate slide out
            // of view instead.
            if (cc::Object* board = CuttingBoard.get()) Glide(*board, kBoardDone, 0.5f);
            if (cc::Object* plate = Plate.get()) Glide(*plate, kPlateDone, 0.5f);
            break;
        case kMilkDish:
            gm.CookingNo = kMilkDish;
            kit::SetActive(MilkBoiling, false);
            break;
        case kSandwichDish:
            gm.CookingNo = kSandwichDish;
            kit::SetActive(Sandwich, false);
            break;
        case kSoupDish:
            gm.CookingNo = kSoupDish;
            kit::SetActive(Soup, false);
            break;
        default:
            break;
    }
    kit::SetActive(Grid, true);
    SlideMenuIn();
}

// The piece-cutting knife's steps ---------------------------------------------------------------------

void CookingScene::Waitfor() {
    // Gives the cut piece 1.2 s before the knife returns for the next one.
    Invoke("NextBerryTrue", 1.2f);
}

void CookingScene::NextBerryTrue() {
    // Start sets this to 1, so the first call makes it 2 and mask number 2 is the one enabled
    // below. It is raised before the knife is checked, so the count moves on even without a knife.
    ++fruitcounter;
    cc::Object* knife = Knife.get();
    if (!knife) return;
    Glide(*knife, kKnifeHome, 0.5f).OnComplete(this, [this] {
        cc::Object* k = Knife.get();
        if (!k) return;
        // Re-armed for every piece: the knife keeps the one CookingDrag, wobble and shape it has.
        kit::MakeTool<CookingDrag>(*k, kKnifeBox);
        kit::AddOnce<ButtonEffect>(*k);
        // The next mask becomes touchable only once the knife is home, so the knife cannot meet it
        // during the glide. A missing mask or shape is skipped.
        if (cc::Object* mask = world().Find(Numbered("M", fruitcounter)); mask && mask->shape)
            mask->shape->enabled = true;
    });
}

void CookingScene::PlateCome() {
    cc::Object* plate = Plate.get();
    if (!plate) return;
    Glide(*plate, kPlateServe, 0.5f).OnComplete(this, [this] {
        // For the other fruits the plate just arrives; only the apple's slices are given a drag
        // tool here.
        if (Fruitno != kApple) return;
        for (int i = 0; i < 5; ++i)
            if (cc::Object* s = At(AppleSlice, i)) kit::MakeTool<FruitDrag>(*s, kCutSliceBox);
    });
}

// Checks ----------------------------------------------------------------------------------------------

std::vector<std::string> CookingScene::Problems() const {
    // Starts from the base class's findings and adds one text per problem. It only reads the
    // fields, so it can be called without changing the scene.
    std::vector<std::string> out = FeedbackController::Problems();
    auto need = [&](const cc::ObjectRef& ref, const char* field) {
        if (!ref.get()) out.push_back(std::string("'") + field + "' is not set");
    };
    need(Grid, "Grid");
    need(Content, "Content");
    need(FruitScene, "FruitScene");
    need(CuttingBoard, "CuttingBoard");
    need(Knife, "Knife");
    need(Plate, "Plate");
    need(Next, "Next");
    need(StarsClick, "StarsClick");
    // Counts the entries that point to an object, not the length of the list: four entries with
    // one empty count as three.
    auto atLeast = [&](const std::vector<cc::ObjectRef>& list, std::size_t n, const char* field) {
        std::size_t set = 0;
        for (const auto& r : list)
            if (r.get()) ++set;
        if (set < n) out.push_back(std::string("'") + field + "' needs " + std::to_string(n) + " objects");
    };
    atLeast(Fruits, kFruits, "Fruits");
    atLeast(AppleSlice, kSlices, "AppleSlice");
    atLeast(EatSlice, kSlices, "EatSlice");
    atLeast(BerrySlice, kSlices, "BerrySlice");
    atLeast(BananaSlice, kSlices, "BananaSlice");
    atLeast(MomExp, 3, "MomExp");
    // Each fruit must hold its own cut slices and masks, found by name once it is the one shown.
    for (std::size_t f = 0; f < Fruits.size(); ++f) {
        const cc::Object* fruit = Fruits[f].get();
        if (!fruit) continue;
        // Gives one message per missing slice, with the fruit's path. Empty entries in Fruits are
        // passed over, since the count above already covers them.
        for (int n = 1; n <= kSlices; ++n)
            if (!fruit->FindChild(Numbered("S", n)))
                out.push_back(std::string("fruit '")
                                  .append(fruit->Path())
                                  .append("' has no slice ")
                                  .append(Numbered("S", n)));
    }
    return out;
}

}  // namespace game
