#pragma once
// The baby bath: five stages on the baby, each handing over to the next by itself.
//
//   germ search (magnifier onto a "suit" spot, five germs tapped) -> soap (38 spots) -> shower (drops
//   raised to full) -> towel (drops wiped away) -> toys, next button, reward screen, hub.
//
// The controller owns the step chain; the tools (bath_tools.h) report to it through `instance`.
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class BabyBath : public kit::FeedbackController {
  public:
    /// The controller of the running bath scene; set when the scene starts.
    static cc::Handle<BabyBath> instance;

    /// The stage numbers the bath is built around.
    static constexpr int kGerms = 5;
    static constexpr float kSoapSpots = 38.0f;

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    std::vector<cc::ObjectRef> Objects;  ///< [0] "Soap", [1] "shower", [2] "towel"
    std::vector<cc::ObjectRef> button;   ///< tool-bar buttons of soap, towel and toys
    cc::ObjectRef star1, star2, Star3;   ///< hint marks on the tool-bar buttons
    cc::ObjectRef Magnifire;             ///< the magnifier, named "scanner"
    cc::ObjectRef GermsPop;
    std::vector<cc::ObjectRef> germs;  ///< germ n calls GermsKilling(n)
    cc::ObjectRef ArrowsForGerms;
    cc::ObjectRef Baby;  ///< carries the baby's animation player
    cc::ObjectRef soapmask;
    cc::ObjectRef Drops;  ///< tag "Shower": the water on the baby
    cc::ObjectRef SoapBar, ShowerBar, TowelBar;
    cc::ObjectRef Bar, BarSoap, BarShower, BarTowel;  ///< fill bars (UI images)
    cc::ObjectRef Toys, ToysContent;
    std::vector<cc::ObjectRef> Toybtn;  ///< toy button n calls ToysOn(n)
    std::vector<cc::ObjectRef> toys;    ///< the toys shown in the bath
    cc::ObjectRef NextBtntrue;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    cc::ObjectRef Grid;        ///< the tool bar
    cc::ObjectRef VideoPanel, UnlockPanel, NotEnoughPanel;
    std::vector<cc::ObjectRef> LockItems, LockImage;
    cc::ObjectRef KilGerms, BabyLaugh;
    cc::ObjectRef starstext;

    // Computed --------------------------------------------------------------------------------------
    int germscounter = 0;
    float BarFill = 0;
    float SoapFill = 0;
    float totalsoap = kSoapSpots;
    bool check = false;  ///< the soap stage has ended
    int NextCount = 0;
    int count1 = 0;  ///< price of the lock being bought
    cc::ObjectRef Obj, Objbtn;
    int counterBtn = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Stages
    void ObjectBtn(int num);
    void TowelTime();
    void GermsOpen();
    void GermsKilling(int num);
    void SoapBack();
    void ShowerBack();
    void TowelBack();
    void ToysOn(int num);
    // The end
    void Celebrate();
    void NextBtn();
    void StarsCome();
    void NextBtnAfter2star();
    void Home();
    // The shop
    void UnlockItemsPurchased();
    void LockedItems(int price);
    void BuyItems();
    void CrossUnlock();
    void Crossvideo();
    void LockedBrasletIndex(int num);
    // Feedback

    /// The soap stage's end, run by the every-frame check once 38 spots are soaped.
    void SoapDone();
    /// Plays a state of the baby's animation player; nothing when the baby has none.
    void BabyPlays(const char* state);

  private:
    void StageFeedback();
};

}  // namespace game
