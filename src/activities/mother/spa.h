#pragma once
// The mother spa: three stages on the mother, each handing over to the next by itself.
//
//   soap (27 distinct foam spots) -> shower (20 bubbles rinsed) -> towel (the water wiped off)
//   -> next button and reward screen -> the hair spa.
//
// The controller owns the chain; the tools (spa_tools.h) report to it through `instance`. Each stage is
// armed once and ended once, however many contacts begin in the same step.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class MomSpa : public kit::FeedbackController {
  public:
    /// The controller of the running spa scene; set when the scene starts.
    static cc::Handle<MomSpa> instance;

    static constexpr float kSoapTotal = 32.0f;  ///< divisor of the soap bar
    static constexpr int kSoapSpots = 27;       ///< spots that end the soap stage
    static constexpr int kBubbles = 20;         ///< rinsed bubbles that end the shower stage

    /// Where the chain stands; a stage is armed and ended once.
    enum class Stage { Start, Soap, SoapLeaving, Shower, ShowerLeaving, Towel, TowelLeaving, End };

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    cc::ObjectRef Soap, Shower, Towel;
    std::vector<cc::ObjectRef> SoapBubble;  ///< tag "Shower": rinsed by the shower
    cc::ObjectRef WaterDrop;                ///< tag "water": the water on the mother
    cc::ObjectRef BarBg, Bar;
    cc::ObjectRef MomSlice1, MomSlice2, Arrow1, Arrow2;
    cc::ObjectRef NextbtnImage;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    std::vector<cc::ObjectRef> MomExp;
    cc::ObjectRef starstext;
    cc::ObjectRef Mom;  ///< the shared mother (Character), who smiles as each stage ends

    // Computed --------------------------------------------------------------------------------------
    float total = kSoapTotal;
    float Barfill = 0;
    int count = 0;  ///< face slices taken off

    void Start() override;
    std::vector<std::string> Problems() const override;
    void OnDestroy() override;

    void SoapTime();
    void SoapBack();
    void ShowerTime();
    void ShowerBack();
    void TowelTime();
    void ToweBack();
    void sliceOut(int num);
    void NextBtn();
    void HairspaTime();
    void Home();
    void DelayAdLoad();
    void After1slice() {}

    Stage stage() const { return stage_; }
    /// The bar's fill (0 when the scene has no bar).
    float BarFill() const;
    void SetBarFill(float f);

  private:
    /// Ends stage `from` once: on to its leaving stage, feedback, the mother's mood, the bar down and
    /// empty. False (nothing done) when the chain is not in `from`.
    bool Leave(Stage from, const char* mood);
    void StageFeedback();
    void MomMood(const char* mood);
    Stage stage_ = Stage::Start;
};

}  // namespace game
