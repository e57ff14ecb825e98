#pragma once
// Every persistent key the game reads or writes, spelled once. Keys are compared exactly (case-sensitive);
// an absent integer reads 0 and an absent float 0.0; a boolean is stored as 1 or 0.
// Lock objects use their own scene name as key, and achievements build theirs from their data, so those
// two families have no constant here.
namespace game::keys {

// The coin wallet.
inline constexpr const char* kTotalCoins = "TotalCoins";

// First-visit marks, one per activity (written 1 on every start; read by the first-visit advert rule).
inline constexpr const char* kBabyBath = "BabyBath";
inline constexpr const char* kBabyDress = "BabyDress";
inline constexpr const char* kRoomDec = "RoomDec";
inline constexpr const char* kPack = "Pack";
inline constexpr const char* kWash = "Wash";
inline constexpr const char* kCook = "Cook";
inline constexpr const char* kMakeup = "Makeup";
inline constexpr const char* kDecor = "Decor";
inline constexpr const char* kMomSpa = "MomSpa";
inline constexpr const char* kDraw = "Draw";
inline constexpr const char* kDressPaint = "DressPaint";

// The three locked foods of baby feeding (locked again whenever the player leaves feeding).
inline constexpr const char* kFoodLock1 = "foodloack1";
inline constexpr const char* kFoodLock2 = "foodloack2";
inline constexpr const char* kFoodLock3 = "foodloack3";

// Gift unlock marks.
inline constexpr const char* kGiftToy = "GiftToy";
inline constexpr const char* kGiftBag = "GiftBag";
inline constexpr const char* kGiftCrib = "GiftCrib";

// The rate pop-up: 1 once a star was tapped; the count of hub entries that considered the pop-up.
inline constexpr const char* kAppRate = "AppRate";
inline constexpr const char* kRatePopupCount = "ratePopupCount";
inline constexpr int kRatePopupCountDefault = 1;

// The age chosen on the age gate, in years (a float).
inline constexpr const char* kAge = "Age";

// Achievement keys are built from each achievement's own data.
inline constexpr const char* kAchievementClaimedPrefix = "is";     // "is" + Name
inline constexpr const char* kAchievementNoticeSuffix = "unlock";  // Key + "unlock"

// The grown-ups' corner (docs/grown-ups.md). Settings: kept by a progress reset.
inline constexpr const char* kSoundVolume = "GrownUps.SoundVolume";  // float 0..1, absent: 1
inline constexpr const char* kMusicVolume = "GrownUps.MusicVolume";  // float 0..1, absent: 0.6
inline constexpr const char* kCalmMotion = "GrownUps.CalmMotion";    // 1: no shakes, wobbles, bobbing hints
inline constexpr const char* kPlayLimit = "GrownUps.PlayLimit";  // minutes a session may last; 0: no limit
// The play summary: seven day slots, "GrownUps.Day<slot>" holding the day (days since 1970-01-01, local
// time) and "GrownUps.Day<slot>.Finished" / ".Coins" / ".Seconds" its counts; slot = day % 7.
inline constexpr const char* kSummaryPrefix = "GrownUps.Day";

}  // namespace game::keys
