#pragma once
// The crawling runner: the baby crawls on the spot while four background tiles scroll past, and every
// 2 s an object slides in from the right, on the ground or higher up. A jump (a push on the baby's rigid
// body) collects gifts and clears hurdles; every second hurdle hit costs one of three hearts and the
// sixth ends the run, on the passed panel when a gift was collected and on the failed one otherwise.
//
// ScrollBackground runs the scroll, the spawner, the buttons and the end; CarCollision, on the baby's
// contact area "BabyCollider", decides what a touch means.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class ScrollBackground : public kit::FeedbackController {
  public:
    /// The controller of the running runner; set when its object is created.
    static cc::Handle<ScrollBackground> instance;

    static constexpr float kSpawnEvery = 2.0f;
    static constexpr float kShortestCrossing = 1.5f;
    static constexpr float kLongestCrossing = 4.0f;
    static constexpr float kJumpForce = 400.0f;
    static constexpr float kSlideEndX = -12.0f;
    static constexpr int kGroundTemplates = 4;  ///< templates 0..3 run along the ground
    static constexpr cc::Vec3 kGround{12, -2.6f, 0};
    static constexpr cc::Vec3 kHigh{12, 2, 0};
    static constexpr cc::Vec3 kMiddle{12, 1, 0};
    static constexpr cc::Vec3 kGiftOnTemplate{0, 0.38f, 0};
    /// Where the side buttons move the baby (local x of `Car`, either way), and in how long.
    static constexpr float kSideStep = 0.7f;
    static constexpr float kSideTime = 0.2f;

    // Scene data ----------------------------------------------------------------------------------------
    std::vector<cc::ObjectRef> BG;                ///< four tiles, left to right
    std::vector<std::string> spritesTestDriveBG;  ///< three background pictures
    std::vector<cc::ObjectRef> SpawnObjects;      ///< seven templates
    float speed = 4;
    float ObjectFallSpeed = 4;
    cc::ObjectRef Baby, arrow, Car, Bird;
    cc::ObjectRef Star1, Star2, Star3;
    cc::ObjectRef Heart1, Heart2, Heart3;
    cc::ObjectRef LevelPass, FailedPanel, GiftText, starstext;
    cc::ObjectRef canvas;     ///< the end-panel layer
    cc::ObjectRef stars;      ///< particles for each gift
    cc::ObjectRef Wrong;      ///< sound for each hurdle hit
    cc::ObjectRef PauseIcon;  ///< image of the pause button: shows "play" while paused

    // Computed ------------------------------------------------------------------------------------------
    cc::Vec3 leftLimit, offset, move, SpawnPosition;
    int PauseNumber = 0;
    int spawned = 0;  ///< objects made this run
    bool ended = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void Baby_Jump();
    void RightButton();
    void LeftButton();
    void PauseButton();
    void ReplayGame();
    void ExitGame();
    void EffectOn();

    /// One spawn: template `a` in [0, 7) at height pick `b` in [0, 3). Public for tests.
    void SpawnOne(int a, int b);
    /// Where a spawn of template `a` with height pick `b` enters.
    static cc::Vec3 SpawnPositionFor(int a, int b);

  private:
    cc::Sequence Spawner();
    void BirdOut();
    void BirdBack();
};

/// On the baby's contact area: gifts score and pay at once, hurdles cost hearts and end the run.
class CarCollision : public cc::Component {
  public:
    static constexpr int kGiftPoints = 5;
    static constexpr int kGiftCoins = 5;
    static constexpr const char* kArea = "BabyCollider";
    static constexpr const char* kStaysName = "hur";

    cc::ObjectRef shake;  ///< the object tagged "ScreenShake" (its Shake component), found at start

    void Start() override;
    void OnContactBegin(cc::Object& other) override;

  private:
    void Gift(cc::Object& gift);
    void Hurdle(cc::Object& hurdle);
};

}  // namespace game
