#pragma once
// What the grown-ups set and read (docs/grown-ups.md): the volumes, calm motion and the play-time limit,
// the play summary of today and the last seven days, and the progress reset. Everything stays in the key
// store on the device.
//
//   grownups::Settings s = grownups::ReadSettings(keys);
//   grownups::Record(keys, grownups::Today(), {.finished = 1});
//   grownups::Totals week = grownups::Week(keys, grownups::Today());
#include <functional>
#include <string>

#include "platform/services/keystore.h"

namespace cc {
class Runtime;
}

namespace game::grownups {

struct Settings {
    float soundVolume = 1.0f;
    float musicVolume = 0.6f;
    bool calmMotion = false;
    int playLimitMinutes = 0;  ///< 0, 15, 30 or 45
};

/// The limits a grown-up can choose, in minutes (0: none).
inline constexpr int kPlayLimits[] = {0, 15, 30, 45};

/// The stored settings; a value out of range (an edited file) reads as the nearest sound one.
Settings ReadSettings(const cc::KeyStore& keys);
void WriteSettings(cc::KeyStore& keys, const Settings& s);
/// Hands the volumes to the audio model of the running game.
void ApplySettings(cc::Runtime& rt);
/// Whether shakes, wobbles and bobbing hints are to stay still (the running game's setting).
bool CalmMotion();

/// Counts of play.
struct Totals {
    int finished = 0;  ///< activities played to their reward screen
    int coins = 0;     ///< coins earned
    int seconds = 0;   ///< time played
    friend bool operator==(const Totals&, const Totals&) = default;
};

/// Today as days since 1970-01-01 in local time; tests may set the calendar.
int Today();
void SetCalendarForTests(std::function<int()> today);

/// Adds to the day's counts (a slot left from an older day is started afresh).
void Record(cc::KeyStore& keys, int day, const Totals& add);
/// The day's counts, and those of the seven days up to and including `day`.
Totals Day(const cc::KeyStore& keys, int day);
Totals Week(const cc::KeyStore& keys, int day);
/// Records into the running game's store for today; nothing without a running game.
void RecordNow(const Totals& add);

/// Clears the child's progress (coins, unlocked items, gifts, visits, achievements, ...) and keeps the
/// grown-ups' settings and summary, the age and advert consent, and the rate state.
void ResetProgress(cc::KeyStore& keys);

/// "twenty-four": a whole number from 0 to 99 in words; other numbers as digits.
std::string NumberInWords(int n);

}  // namespace game::grownups
