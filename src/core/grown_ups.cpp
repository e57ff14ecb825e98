/*
 * Keeps the grown-ups' settings and a rolling week of play counts in the key store. Settings are
 * validated on reading, so a bad stored value does not reach the game. The summary is a ring of
 * seven slots, each tagged with its day number: Record claims a slot for a day, Day ignores a slot
 * tagged otherwise, and Week adds up seven Day results. RecordNow joins this to the running game
 * and to Today.
 */
#include "core/grown_ups.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <string>

#include "ads/adverts.h"
#include "core/keys.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace game::grownups {
namespace {

// Seven consecutive days fall in seven different slots, so Week meets each slot once; it and
// SlotKey must use the same count.
constexpr int kSlots = 7;

// Clamping cannot mend a NaN, so non-finite values take the fallback; finite ones go to the
// nearest end of 0 to 1.
float Unit(float v, float fallback) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

std::function<int()>& Calendar() {
    static std::function<int()> today;
    return today;
}

std::string SlotKey(int day, const char* count = nullptr) {
    std::string key = keys::kSummaryPrefix;
    // The second modulo keeps the slot in 0 to 6 for days before 1970: day -1 gives -1, then 6.
    // Without a count name the key is the slot's day tag.
    key += std::to_string(((day % kSlots) + kSlots) % kSlots);
    if (count) {
        key += '.';
        key += count;
    }
    return key;
}

// Counts are ints in the store; a sum that would pass the int range stays at its top.
int Add(int a, int b) {
    // The sum is taken in long long because int overflow is undefined; a negative sum becomes 0.
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, 0, INT_MAX));
}

}  // namespace

Settings ReadSettings(const cc::KeyStore& keys) {
    Settings s;
    s.soundVolume = Unit(keys.GetFloat(game::keys::kSoundVolume, 1.0f), 1.0f);
    s.musicVolume = Unit(keys.GetFloat(game::keys::kMusicVolume, 0.6f), 0.6f);
    s.calmMotion = keys.GetInt(game::keys::kCalmMotion) != 0;
    int limit = keys.GetInt(game::keys::kPlayLimit);
    // A limit outside the list is not moved to the nearest choice but reads as 0, no limit: a
    // stored 20 gives 0.
    s.playLimitMinutes =
        std::find(std::begin(kPlayLimits), std::end(kPlayLimits), limit) != std::end(kPlayLimits) ? limit : 0;
    return s;
}

void WriteSettings(cc::KeyStore& keys, const Settings& s) {
    keys.SetFloat(game::keys::kSoundVolume, Unit(s.soundVolume, 1.0f));
    keys.SetFloat(game::keys::kMusicVolume, Unit(s.musicVolume, 0.6f));
    keys.SetInt(game::keys::kCalmMotion, s.calmMotion ? 1 : 0);
    // The limit is stored as given; ReadSettings does the checking.
    keys.SetInt(game::keys::kPlayLimit, s.playLimitMinutes);
}

void ApplySettings(cc::Runtime& rt) {
    if (!rt.services().keys) return;
    Settings s = ReadSettings(*rt.services().keys);
    rt.audio().soundVolume = s.soundVolume;
    rt.audio().musicVolume = s.musicVolume;
}

bool CalmMotion() {
    cc::Runtime* rt = cc::Runtime::Current();
    return rt && rt->services().keys && rt->services().keys->GetInt(game::keys::kCalmMotion) != 0;
}

int Today() {
    // A calendar that has been set replaces the clock; an empty function restores it.
    if (Calendar()) return Calendar()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from the civil date (Howard Hinnant's days_from_civil), so the day turns at local midnight.
    int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void SetCalendarForTests(std::function<int()> today) {
    Calendar() = std::move(today);
}

void Record(cc::KeyStore& keys, int day, const Totals& add) {
    // Days 20000 and 20007 share slot 1, so a different tag means old counts, which are zeroed
    // before adding. The INT_MIN default keeps an absent tag from matching day 0.
    if (keys.GetInt(SlotKey(day), INT_MIN) != day) {
        keys.SetInt(SlotKey(day), day);
        keys.SetInt(SlotKey(day, "Finished"), 0);
        keys.SetInt(SlotKey(day, "Coins"), 0);
        keys.SetInt(SlotKey(day, "Seconds"), 0);
    }
    if (add.finished)
        keys.SetInt(SlotKey(day, "Finished"), Add(keys.GetInt(SlotKey(day, "Finished")), add.finished));
    if (add.coins) keys.SetInt(SlotKey(day, "Coins"), Add(keys.GetInt(SlotKey(day, "Coins")), add.coins));
    if (add.seconds)
        keys.SetInt(SlotKey(day, "Seconds"), Add(keys.GetInt(SlotKey(day, "Seconds")), add.seconds));
}

Totals Day(const cc::KeyStore& keys, int day) {
    // A slot still tagged with another day counts as no play, so a week with gaps picks up no
    // older counts.
    if (keys.GetInt(SlotKey(day), INT_MIN) != day) return {};
    return {std::max(0, keys.GetInt(SlotKey(day, "Finished"))),
            std::max(0, keys.GetInt(SlotKey(day, "Coins"))),
            std::max(0, keys.GetInt(SlotKey(day, "Seconds")))};
}

Totals Week(const cc::KeyStore& keys, int day) {
    Totals t;
    for (int i = 0; i < kSlots; ++i) {
        Totals d = Day(keys, day - i);
        t = {Add(t.finished, d.finished), Add(t.coins, d.coins), Add(t.seconds, d.seconds)};
    }
    return t;
}

void RecordNow(const Totals& add) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (rt && rt->services().keys) Record(*rt->services().keys, Today(), add);
}

void ResetProgress(cc::KeyStore& keys) {
    const std::string grownUps = "GrownUps.";
    for (const cc::KeyEntry& e : keys.Entries()) {
        const std::string& k = e.key;
        // Searching from position 0 matches the prefix only at the start of a key. Whatever is not
        // listed here is erased, so a new key that must survive a reset needs the prefix or its
        // own test.
        bool kept = k.rfind(grownUps, 0) == 0 || k == game::keys::kAge || k == ads::kConsentKey ||
                    k == game::keys::kAppRate || k == game::keys::kRatePopupCount;
        if (!kept) keys.Erase(k);
    }
}

std::string NumberInWords(int n) {
    static const char* const kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                        "five",    "six",     "seven",     "eight",    "nine",
                                        "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                        "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    // The first two entries are blank because numbers below 20 have already returned.
    static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 99) return std::to_string(n);
    if (n < 20) return kOnes[n];
    std::string words = kTens[n / 10];
    // 24 becomes "twenty", a hyphen and "four"; 40 has no remainder and stays "forty".
    if (n % 10) {
        words += '-';
        words += kOnes[n % 10];
    }
    return words;
}

}  // namespace game::grownups
