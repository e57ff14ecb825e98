/*
 * Keeps the coin count in the key store and puts it on labels. No copy is held here: each read
 * goes to the store, so a label follows a change at its next refresh.
 */
#include "kit/wallet.h"

#include "core/grown_ups.h"

#include <climits>
#include <cstdio>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace game::kit {

namespace {
cc::KeyStore* Keys() {
    cc::Runtime* rt = cc::Runtime::Current();
    return rt && rt->services().keys ? rt->services().keys.get() : nullptr;
}
}  // namespace

int ReadKey(const std::string& key) {
    cc::KeyStore* keys = Keys();
    return keys ? keys->GetInt(key) : 0;
}

void WriteKey(const std::string& key, int value) {
    if (cc::KeyStore* keys = Keys()) keys->SetInt(key, value);
}

int Coins() {
    return ReadKey(kWalletKey);
}

void AddCoins(int amount) {
    // Added in 64 bits, since the int sum could overflow before the clamp: 2147483647 + 50 is
    // 2147483697, then INT_MAX.
    long long next = static_cast<long long>(Coins()) + amount;
    if (next > INT_MAX) next = INT_MAX;
    if (next < 0) next = 0;
    WriteKey(kWalletKey, static_cast<int>(next));
    if (amount > 0) grownups::RecordNow({.coins = amount});
}

bool SpendCoins(int price) {
    // A negative price would pass the balance test below and add coins: 10 - (-5) is 15.
    if (price < 0) {
        cc::LogWarning("wallet: refused a purchase with a negative price (" + std::to_string(price) + ")");
        return false;
    }
    int coins = Coins();
    if (coins < price) return false;
    WriteKey(kWalletKey, coins - price);
    return true;
}

std::string CoinText(int coins) {
    char buf[16];
    // The sign is removed in unsigned arithmetic because negating INT_MIN as an int is undefined.
    std::snprintf(buf, sizeof buf, coins < 0 ? "-%02u" : "%02u",
                  coins < 0 ? 0u - static_cast<unsigned>(coins) : static_cast<unsigned>(coins));
    return buf;
}

void ShowWallet(const cc::ObjectRef& label) {
    cc::Object* o = label.get();
    if (o && o->text) o->text->text = CoinText(Coins());
}

cc::Sequence RefreshWalletLabels(std::vector<cc::ObjectRef> labels) {
    for (;;) {
        for (const auto& l : labels) ShowWallet(l);
        co_await cc::Wait(0.1f);
    }
}

}  // namespace game::kit
