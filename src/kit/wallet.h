#pragma once
// The coin wallet: the stored "TotalCoins" and the label every scene shows it on.
//
//   if (kit::SpendCoins(30)) ...            // refused (false) when the wallet holds less
//   kit::AddCoins(50);                      // written at once
//   StartSequence(kit::RefreshWalletLabels({starstext}));  // the 0.1 s refresh style
//   kit::ShowWallet(starstext);             // the every-frame style: call it in Update()
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game::kit {

inline constexpr const char* kWalletKey = keys::kTotalCoins;

/// The wallet as stored (0 when absent, or when no runtime is running).
int Coins();
/// Adds coins (a negative amount takes them away, never below 0); saturates instead of overflowing.
void AddCoins(int amount);
/// Takes `price` coins when the wallet holds at least that much. False (nothing changes) otherwise,
/// and for a negative price, which is bad scene data and is refused with a log line.
bool SpendCoins(int price);

/// A coin count as the game shows it: at least two digits ("00", "07", "123", "-05").
std::string CoinText(int coins);
/// Writes the wallet into the text label of `label`; nothing when it is gone or has no text.
void ShowWallet(const cc::ObjectRef& label);

/// Shows the wallet on every label, waits 0.1 s, and again, for as long as the owning component lives.
cc::Sequence RefreshWalletLabels(std::vector<cc::ObjectRef> labels);

/// The stored int under `key` and a write of it (0 / nothing without a runtime).
int ReadKey(const std::string& key);
void WriteKey(const std::string& key, int value);

}  // namespace game::kit
