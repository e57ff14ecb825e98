#pragma once
// The kitchen: the dish menu and the first dish, fruit cutting.
//
//   menu -> a dish button (SelectionOfFood) -> fruit: board in, a random fruit grows, knife in ->
//   cutting along the guide lines (KnifeColl2) -> knife out, plate in -> the slices onto the plate
//   (FruitDrag) -> plate to the mother -> feeding (EatingColl) -> NextTrue: the menu again, Next shown.
//
// The milk, sandwich and soup dishes are groups of the same scene with controllers of their own, which
// this one switches on and off; a second dish in one visit reloads the scene and opens it directly
// (GameManager's LastFeed and CookingNo carry the choice across the reload).
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class CookingScene : public kit::FeedbackController {
  public:
    /// The controller of the running kitchen; set when the scene starts.
    static cc::Handle<CookingScene> instance;

    /// Dish codes (LastFeed, CookingNo, the dish buttons' argument).
    static constexpr int kFruitDish = 1, kMilkDish = 3, kSandwichDish = 4, kSoupDish = 5;
    /// Fruitno values.
    static constexpr int kApple = 0, kBerry = 1, kBanana = 2;
    static constexpr int kFruits = 3;
    static constexpr int kSlices = 4;
    /// Where the knife waits over the board, and where it goes when the cutting is done.
    static constexpr cc::Vec3 kKnifeHome{261, -106, 0};
    static constexpr cc::Vec3 kKnifeGone{802, -165.6f, 0};

    // Scene objects (scene data) ---------------------------------------------------------------------
    cc::ObjectRef Grid, Content, FruitScene, CuttingBoard, Knife, Plate;
    cc::ObjectRef MilkBoiling, Sandwich, Soup;
    cc::ObjectRef StarsClick, VideoPanel, Next, ArrowForEatFruit, Arrowfruitserve, starstext;
    std::vector<cc::ObjectRef> Fruits;  ///< 0 apple, 1 berry, 2 banana
    std::vector<cc::ObjectRef> AppleSlice, EatSlice, BerrySlice, BananaSlice;
    /// The menu's "done" badges, one per dish in code order 1, 3, 4, 5: shown for the dish finished.
    std::vector<cc::ObjectRef> DishDone;
    std::vector<cc::ObjectRef> MomExp;
    cc::ObjectRef cutsound, Eatsound, Letscut;
    cc::ObjectRef FireOn, Stoveon, MilkPour, Drinksound, FlourPour, SaltSound;

    // Computed --------------------------------------------------------------------------------------
    int Fruitno = 0;
    int fruitcounter = 1;
    int NextCount = 0;
    bool check = false;  ///< the knife sits under the pointer every frame

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    // The menu and the exits
    void SelectionOfFood(int type);
    void Home();
    void NextBtn();
    void NextBtnAfter2star();
    void Celebrate();
    void CrossUnlock();
    void KnifeButton();
    void DelayAdLoad();
    // Feedback
    // The fruit dish
    void FruitCuttingOn();
    void NextTrue();
    void KnifeOut();
    void PlateComeToServe();
    void Eatingtime();
    // The piece-cutting knife's steps
    void Waitfor();
    void NextBerryTrue();
    void PlateCome();

    /// The guide lines' places by fruit (local, z 0).
    static cc::Vec3 GuideLineAt(int fruit, int line);

  private:
    void StageFeedback();
    void OpenDish(int code);
    void SlideMenuIn();
    cc::Sequence MomVoices();
    const std::vector<cc::ObjectRef>* SlicesOnPlate() const;
};

}  // namespace game
