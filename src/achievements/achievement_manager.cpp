/*
 * Fills the achievements panel from a list read once per root folder, with live state coming from
 * the store. Activating the panel runs a fill: each achievement gets a row, copied from the last
 * one when the scene has too few, and the row draws its own progress, texts and claim state.
 * Progress is stored under the achievement's Key but claims under a prefix plus its Name, so
 * drawing, claiming and counting must keep using the same pair. A claim checks the store again,
 * pays, records itself and then recounts the waiting rewards. That count is a shared number which
 * the button's badge reads, so whatever changes progress or claims has to recount afterwards.
 */
#include "achievements/achievement_manager.h"

#include <algorithm>
#include <cmath>

#include "achievements/rgf.h"
#include "core/keys.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"

namespace game {

// Each quoted name is a text key spelled exactly like its member, so renaming a member means
// deciding whether the key may change with it. The private name and icon home are not registered;
// they exist only after Show has run.
CC_REGISTER_COMPONENT(AchievementItem) {
    r.Field("image", &AchievementItem::image)
        .Field("name", &AchievementItem::name)
        .Field("key", &AchievementItem::key)
        .Field("Description", &AchievementItem::Description)
        .Field("rewardText", &AchievementItem::rewardText)
        .Field("target", &AchievementItem::target)
        .Field("curentProgress", &AchievementItem::curentProgress)
        .Field("claimedImage", &AchievementItem::claimedImage)
        .Field("progressSlider", &AchievementItem::progressSlider)
        .Field("rewardImage", &AchievementItem::rewardImage)
        .Field("achevmenticon", &AchievementItem::achevmenticon)
        .Field("claimBtn", &AchievementItem::claimBtn)
        .Field("currentp", &AchievementItem::currentp)
        .Field("targetP", &AchievementItem::targetP)
        .Op("ClaimBtn", &AchievementItem::ClaimBtn);
}
CC_REGISTER_COMPONENT(AchievementManager) {
    r.Field("achievementsRows", &AchievementManager::achievementsRows)
        .Field("achivementContainer", &AchievementManager::achivementContainer)
        .Field("AchivementObjGenrated", &AchievementManager::AchivementObjGenrated)
        .Field("getAllTargetProcess", &AchievementManager::getAllTargetProcess)
        .Field("itemInfo", &AchievementManager::itemInfo)
        .Op("Close", &AchievementManager::Close)
        .Op("InitaiteAchivement", &AchievementManager::InitaiteAchivement);
}

// The instance handle yields null once its panel is gone, so a later panel can take its place. The
// three vectors below run in parallel: index i in each belongs to list entry i. They are written
// only while the registry loads, so they are empty until something calls Registered().
cc::Handle<AchievementManager> AchievementManager::instance;
std::vector<float> AchievementManager::achivementTargetPrograss;
std::vector<std::string> AchievementManager::achivementName;
std::vector<std::string> AchievementManager::achivementKeys;

namespace {

// `filled` tells a list that was read and came out empty from one not read yet; `root` is the
// folder it came from.
struct RegistryCache {
    bool filled = false;
    std::string root;
    std::vector<Achievement> list;
};
// A function-local static is built on first call, so a caller running during static initialization
// still finds a constructed cache.
RegistryCache& Cache() {
    static RegistryCache cache;
    return cache;
}

// The picture may be drawn by a UI image or by a scene sprite; whichever the object has gets the
// new resource. An empty reference is skipped.
void SetIcon(const cc::ObjectRef& ref, const std::string& sprite) {
    cc::Object* o = ref.get();
    if (!o) return;
    if (o->image) o->image->resource = sprite;
    if (o->sprite) o->sprite->resource = sprite;
}

}  // namespace

// The registry --------------------------------------------------------------------------------------------

const std::vector<Achievement>& AchievementManager::Registered() {
    // The returned reference points into the cache. It stays good until ForgetRegistry runs or a
    // call finds a different root, so don't hold it across either.
    RegistryCache& c = Cache();
    cc::Runtime* rt = cc::Runtime::Current();
    const std::string root = rt ? rt->config().root : ".";
    if (c.filled && c.root == root) return c.list;
    c = RegistryCache{};
    // Marked filled before the load, so a list that fails is reported once and not read and logged
    // again on each later call.
    c.filled = true;
    c.root = root;
    std::vector<std::string> errors;
    // A broken list leaves the registry empty: progress is still stored, nothing unlocks on a guess.
    if (!LoadAchievementList(root, c.list, errors))
        for (const std::string& e : errors) cc::LogWarning("achievements: " + e);
    // Cleared first because a change of root reloads into the same vectors; without this the old
    // entries would stay in front and shift the indexes.
    achivementTargetPrograss.clear();
    achivementName.clear();
    achivementKeys.clear();
    for (const Achievement& a : c.list) {
        achivementTargetPrograss.push_back(a.TargetProgress);
        achivementName.push_back(a.Name);
        achivementKeys.push_back(a.Key);
    }
    return c.list;
}

// A linear search over a list of at most 64 entries. The pointer aims into the cached list and
// lives as long as that does; null means the key is not listed.
const Achievement* AchievementManager::Find(const std::string& key) {
    const auto& list = Registered();
    auto it = std::find_if(list.begin(), list.end(), [&](const Achievement& a) { return a.Key == key; });
    return it == list.end() ? nullptr : &*it;
}

// A reward waits when the stored progress has reached the target and the claim flag is unset. With
// a target of 50, progress 50 or 60 counts and 49 does not. The unlock flag plays no part. The
// result also goes to the shared count, so calling this is how the badge gets refreshed.
int AchievementManager::CountWaitingRewards() {
    int waiting = 0;
    for (const Achievement& a : Registered())
        if (RGF_GameData::GetAchievementProgressData(a.Key) >= a.TargetProgress &&
            !RGF_GameData::GetAchievemenClaim(keys::kAchievementClaimedPrefix + a.Name))
            ++waiting;
    RGF_GlobalConstant::notificationCount = waiting;
    return waiting;
}

// Resets the shared count along with the list; it stays 0 until the next CountWaitingRewards.
void AchievementManager::ForgetRegistry() {
    Cache() = RegistryCache{};
    achivementTargetPrograss.clear();
    achivementName.clear();
    achivementKeys.clear();
    RGF_GlobalConstant::notificationCount = 0;
}

// The panel -----------------------------------------------------------------------------------------------

void AchievementManager::OnEnable() {
    InitaiteAchivement();
}

void AchievementManager::Close() {
    object().SetActive(false);
}

// Relies on being called with i rising by one: a copy is appended at the end, so it becomes row i
// only when i equals the current size. Copies stay in achievementsRows and are reused by the next
// fill. Returns null when the reference at i is dead or there is no row to copy.
cc::Object* AchievementManager::RowFor(std::size_t i) {
    if (i < achievementsRows.size()) return achievementsRows[i].get();
    // Fewer rows than achievements: the scene gets copies of its last row, one step further down.
    cc::Object* last = achievementsRows.empty() ? nullptr : achievementsRows.back().get();
    if (!last) return nullptr;
    // With a single row the step is its own height downwards. With two or more it is the gap
    // between the last two: rows at y -100 and -220 give -120, so the copy lands at -340. That
    // copy is then the last row, and the next one lands at -460.
    cc::Vec3 step{0, -last->size.y, 0};
    if (achievementsRows.size() >= 2)
        if (cc::Object* before = achievementsRows[achievementsRows.size() - 2].get())
            step = last->localPosition() - before->localPosition();
    cc::Object& copy = world().Instantiate(*last, last->parent());
    copy.SetLocalPosition(last->localPosition() + step);
    // The name builds on the row copied, so successive copies of "Row" become "Row+6" and then
    // "Row+6+7".
    copy.name = last->name + "+" + std::to_string(i);
    achievementsRows.emplace_back(&copy);
    return &copy;
}

// Can run repeatedly, both on activation and when progress is reported while the panel is showing.
// It first hides the rows of the previous fill, so a list that has become shorter leaves none of
// them behind.
void AchievementManager::InitaiteAchivement() {
    if (!instance.get()) instance = this;
    for (const cc::ObjectRef& row : AchivementObjGenrated)
        if (cc::Object* o = row.get()) o->SetActive(false);
    AchivementObjGenrated.clear();

    const auto& list = Registered();
    if (list.size() > achievementsRows.size())
        cc::LogWarning("achievements: " + std::to_string(list.size()) + " achievements but " +
                       std::to_string(achievementsRows.size()) +
                       " rows in the panel; the last row is copied");
    for (std::size_t i = 0; i < list.size(); ++i) {
        cc::Object* row = RowFor(i);
        if (!row) {
            cc::LogWarning("achievements: the panel has no row to show '" + list[i].Key + "'");
            break;
        }
        // Recorded in the generated list before the component check, so even a row without an
        // AchievementItem is hidden by the next fill.
        row->SetActive(true);
        AchivementObjGenrated.emplace_back(row);
        AchievementItem* item = row->Get<AchievementItem>();
        itemInfo = item;
        if (!item) {
            cc::LogWarning("achievements: row '" + row->Path() + "' has no AchievementItem");
            continue;
        }
        item->Show(list[i]);
        if (cc::Object* container = achivementContainer.get()) row->SetParent(container->id(), false);
    }
    getAllTargetProcess = true;
    // Runs last so the badge agrees with the store the rows were just drawn from.
    CountWaitingRewards();
}

// Reads the list afresh into a local copy with the sprite and scene checks that Registered()
// leaves out, and does not touch the cached registry. List mistakes go straight into the returned
// lines.
std::vector<std::string> AchievementManager::Problems() const {
    std::vector<std::string> out;
    std::vector<Achievement> list;
    cc::Runtime* rt = cc::Runtime::Current();
    LoadAchievementList(rt ? rt->config().root : ".", list, out, RunningGameChecks());
    if (achievementsRows.empty()) out.push_back("the panel has no rows ('achievementsRows')");
    for (const cc::ObjectRef& row : achievementsRows)
        if (const cc::Object* o = row.get(); o && !o->Get<AchievementItem>())
            out.push_back("row '" + o->Path() + "' has no AchievementItem");
    return out;
}

// A row ---------------------------------------------------------------------------------------------------

// Parts a row's data leaves unset are its children of these names, so rows can share one template.
const std::vector<AchievementItem::Part>& AchievementItem::Parts() {
    // Both `image` and `achevmenticon` fall back to "Icon", so one child can take the sprite
    // changes and the claim motion. The last column matters only to Problems(); filling a row does
    // not look at it.
    static const std::vector<Part> parts = {
        {&AchievementItem::image, "image", "Icon", Needs::Image},
        {&AchievementItem::name, "name", "Name", Needs::Text},
        {&AchievementItem::Description, "Description", "Description", Needs::Text},
        {&AchievementItem::rewardText, "rewardText", "Reward/Text", Needs::Text},
        {&AchievementItem::target, "target", "Target", Needs::Text},
        {&AchievementItem::curentProgress, "curentProgress", "Current", Needs::Text},
        {&AchievementItem::claimedImage, "claimedImage", "Claimed", Needs::Object},
        {&AchievementItem::progressSlider, "progressSlider", "Bar/Fill", Needs::Image},
        {&AchievementItem::rewardImage, "rewardImage", "Reward", Needs::Object},
        {&AchievementItem::achevmenticon, "achevmenticon", "Icon", Needs::Object},
        {&AchievementItem::claimBtn, "claimBtn", "Claim", Needs::Object},
    };
    return parts;
}

// A live reference from the scene data wins; one that is unset or whose object is gone falls back
// to the named child. Writes nothing, so the const Problems() can use it too.
cc::ObjectRef AchievementItem::PartOrChild(const Part& p) const {
    const cc::ObjectRef& set = this->*p.field;
    if (set.get()) return set;
    return cc::ObjectRef(object().FindChild(p.child));
}

void AchievementItem::FindParts() {
    for (const Part& p : Parts()) this->*p.field = PartOrChild(p);
}

void AchievementItem::Awake() {
    FindParts();
}

// Only has an effect when `key` is already set; otherwise the bar waits for Show().
void AchievementItem::Start() {
    SetProgressBar();
}

std::string AchievementItem::ClaimKey() const {
    return keys::kAchievementClaimedPrefix + achievementName_;
}

// Stored progress 20 with target 50 fills 0.4, and 60 would give 1.2, which is held at 1. A target
// of 0, as before the first Show(), gives an empty bar. The finite test is needed because clamp
// passes NaN through unchanged.
void AchievementItem::SetProgressBar() {
    if (key.empty()) return;  // a row not filled yet shows what the scene data drew
    currentp = RGF_GameData::GetAchievementProgressData(key);
    cc::Object* bar = progressSlider.get();
    if (!bar || !bar->image) return;
    float fill = targetP > 0 ? (1.0f / targetP) * currentp : 0.0f;
    bar->image->fillAmount = std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f);
}

// The name, key and target must be set before the rest: SetProgressBar reads the key and target,
// and ClaimKey builds on the name.
void AchievementItem::Show(const Achievement& a) {
    FindParts();  // a row copied or woken late still finds its own parts
    achievementName_ = a.Name;
    key = a.Key;
    targetP = a.TargetProgress;
    ShowText(name, a.Name);
    ShowText(Description, a.Description);
    SetProgressBar();
    const float p = RGF_GameData::GetAchievementProgressData(a.Key);
    bool claimed = false;
    // A finished row prints the target as its progress, so 60 of 50 reads "50". It shows either
    // the claim button or the claimed stamp, never both. An unfinished row does not read the claim
    // flag and is treated as unclaimed.
    if (p >= a.TargetProgress) {
        SetIcon(image, a.IconComplete);
        claimed = RGF_GameData::GetAchievemenClaim(ClaimKey());
        kit::SetActive(claimedImage, claimed);
        kit::SetActive(claimBtn, !claimed);
        kit::SetActive(rewardImage, false);
        ShowText(curentProgress, NumberText(a.TargetProgress));
    } else {
        kit::SetActive(rewardImage, true);
        kit::SetActive(claimBtn, false);
        kit::SetActive(claimedImage, false);
        SetIcon(image, a.IconIncomplete);
        ShowText(curentProgress, NumberText(p));
    }
    ShowText(target, NumberText(a.TargetProgress));
    ShowText(rewardText, std::to_string(a.RewardPoints));
    currentp = p;
    PlaceIcon(claimed);
}

// Remembers the icon's place and scale the first time it is found. Show() calls this before a
// claim can get past its name check, so the remembered place is the resting one and not the
// claimed one.
void AchievementItem::PlaceIcon(bool claimed) {
    cc::Object* icon = achevmenticon.get();
    if (!icon) return;
    if (!homeTaken_) {
        homeTaken_ = true;
        iconHome_ = icon->localPosition();
        iconScale_ = icon->localScale();
    }
    // A claim's move or scale may still be running when the row is refilled; left alive, it would
    // keep overwriting the values set below.
    if (cc::Runtime* rt = cc::Runtime::Current()) rt->motion().Kill(*icon);
    // A claimed row looks the same on every later fill as right after its claim.
    icon->SetLocalPosition(claimed ? kClaimedIconPosition : iconHome_);
    icon->SetLocalScale(claimed ? cc::Vec3{kClaimedIconScale, kClaimedIconScale, 1} : iconScale_);
}

// Each refusal reads the row's identity or the store, not the button's visibility, so a call that
// bypasses the button meets the same conditions. The animation and coin burst are optional:
// without a runtime or an icon the claim still pays and is recorded.
void AchievementItem::ClaimBtn() {
    if (key.empty() || achievementName_.empty()) {
        cc::LogWarning("achievements: a claim on a row that shows no achievement");
        return;
    }
    if (RGF_GameData::GetAchievementProgressData(key) < targetP) {
        cc::LogWarning("achievements: '" + key + "' is not complete; nothing to claim");
        return;
    }
    if (RGF_GameData::GetAchievemenClaim(ClaimKey())) {
        cc::LogWarning("achievements: '" + key + "' was claimed already");
        return;
    }
    kit::SetActive(claimBtn, false);
    kit::SetActive(claimedImage, true);
    cc::Runtime* rt = cc::Runtime::Current();
    cc::Object* icon = achevmenticon.get();
    // This move and the scale below end on the same constants PlaceIcon uses for a claimed row, so
    // a refill after the animation causes no jump.
    if (rt && icon) rt->motion().Move(*icon, kClaimedIconPosition, 0.2f).Ease(cc::Easing::Linear);
    kit::PlaySoundOf("celebration");
    kit::AddCoins(kClaimCoins);
    // The coins burst from the row that pays them.
    if (cc::Object* burst = world().Find("CoinsParticle"); burst && claimBtn.get())
        burst->SetWorldPosition(claimBtn->worldPosition());
    kit::PlayParticlesOf("CoinsParticle");
    // z stays 1: a flat scale would leave the icon's transform without an inverse for hit tests.
    if (rt && icon) rt->motion().Scale(*icon, cc::Vec3{kClaimedIconScale, kClaimedIconScale, 1}, 0.4f);
    // The claim must be stored before the recount, or this reward would still be counted as
    // waiting.
    RGF_GameData::SetAchievemenClaim(ClaimKey(), true);
    AchievementManager::CountWaitingRewards();
}

// Looks parts up without storing them, so it gives the same answer whether or not Awake has filled
// the fields.
std::vector<std::string> AchievementItem::Problems() const {
    std::vector<std::string> out;
    // A template row lacks what each row adds of its own (its claim button); its copies are checked.
    if (object().Path().rfind(std::string(cc::kTemplatesRoot) + "/", 0) == 0) return out;
    for (const Part& p : Parts()) {
        const cc::Object* o = PartOrChild(p).get();
        std::string field = std::string("'") + p.name + "'";
        if (!o)
            out.push_back(field + " is not set and the row has no child '" + p.child + "'");
        else if (p.needs == Needs::Text && !o->text)
            out.push_back(field + " ('" + o->Path() + "') has no text");
        else if (p.needs == Needs::Image && !o->image)
            out.push_back(field + " ('" + o->Path() + "') has no image");
    }
    return out;
}

}  // namespace game
