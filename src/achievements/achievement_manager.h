#pragma once
// The achievements panel: one row per achievement with its icon, texts, progress bar and claim button,
// and the class-wide registry of the achievements that the progress reporter reads.
#include <string>
#include <vector>

#include "achievements/achievement_list.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

/// One row of the panel. Claiming pays 20 coins once, whatever the row's reward shows. A part the scene
/// data leaves unset is the row's child of the usual name ("Icon", "Name", "Bar/Fill", ...; see Parts()).
class AchievementItem : public cc::Component {
  public:
    cc::ObjectRef image;           ///< UI image: the icon (also `achevmenticon` in the usual rows)
    cc::ObjectRef name;            ///< text label: the achievement's name
    std::string key;               ///< store key of the progress
    cc::ObjectRef Description;     ///< text label
    cc::ObjectRef rewardText;      ///< text label: the reward shown
    cc::ObjectRef target;          ///< text label: the target
    cc::ObjectRef curentProgress;  ///< text label: the progress so far
    cc::ObjectRef claimedImage;    ///< shown once claimed
    cc::ObjectRef progressSlider;  ///< UI image whose fill shows the progress
    cc::ObjectRef rewardImage;     ///< shown while incomplete
    cc::ObjectRef achevmenticon;   ///< the icon that flies to the claimed stamp
    cc::ObjectRef claimBtn;        ///< the object holding the claim button
    float currentp = 0;
    float targetP = 0;

    static constexpr int kClaimCoins = 20;
    static constexpr cc::Vec3 kClaimedIconPosition{481, -30, 0};
    static constexpr float kClaimedIconScale = 1.4f;

    void Awake() override;
    void Start() override;
    /// The bar's fill: the stored progress of `key` over `targetP`, within 0 and 1.
    void SetProgressBar();
    /// Pays the reward and shows the row claimed. Refused (logged) unless the row's achievement is complete
    /// and not yet claimed, so no second tap or bound call pays twice.
    void ClaimBtn();

    /// Shows `a` and its stored state (the panel's fill).
    void Show(const Achievement& a);
    /// The claim key of the achievement shown: "is" + its Name (never the label's text).
    std::string ClaimKey() const;

    std::vector<std::string> Problems() const override;

  private:
    enum class Needs { Object, Text, Image };
    struct Part {
        cc::ObjectRef AchievementItem::*field;
        const char* name;   // the field's name
        const char* child;  // the child (path below the row) used when the field is not set
        Needs needs;
    };
    static const std::vector<Part>& Parts();
    cc::ObjectRef PartOrChild(const Part& p) const;
    void FindParts();
    void PlaceIcon(bool claimed);
    std::string achievementName_;
    bool homeTaken_ = false;
    cc::Vec3 iconHome_;
    cc::Vec3 iconScale_{1, 1, 1};
};

/// The panel. Each time it becomes active it fills one row per achievement of the list.
class AchievementManager : public cc::Component {
  public:
    std::vector<cc::ObjectRef> achievementsRows;       ///< row i shows achievement i
    cc::ObjectRef achivementContainer;                 ///< optional parent for the rows
    std::vector<cc::ObjectRef> AchivementObjGenrated;  ///< rows activated by the last fill
    bool getAllTargetProcess = false;                  ///< the registry is filled
    cc::Handle<AchievementItem> itemInfo;              ///< the row being filled

    /// The first panel that became active.
    static cc::Handle<AchievementManager> instance;

    void OnEnable() override;
    void InitaiteAchivement();
    /// Deactivates the panel.
    void Close();

    std::vector<std::string> Problems() const override;

    // The registry, class-wide: filled once per run from assets/achievements.json before the first report
    // or fill needs it, so progress reported before any panel opens still unlocks.
    static std::vector<float> achivementTargetPrograss;
    static std::vector<std::string> achivementName;
    static std::vector<std::string> achivementKeys;

    /// The registered achievements (filling the registry when it is not yet filled).
    static const std::vector<Achievement>& Registered();
    /// The registered achievement with this key, or nullptr.
    static const Achievement* Find(const std::string& key);
    /// Recounts RGF_GlobalConstant::notificationCount from the store: completed, unclaimed achievements.
    static int CountWaitingRewards();
    /// Empties the registry so the next use reads the list again (tests that change the store or the list).
    static void ForgetRegistry();

  private:
    cc::Object* RowFor(std::size_t i);
};

}  // namespace game
