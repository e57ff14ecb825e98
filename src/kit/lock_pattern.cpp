/*
 * Runs a shop of items hidden behind lock overlays, working through the LockFields pointers into
 * the calling controller. At scene start UnlockItemsPurchased restores what was bought earlier. A
 * tap goes to LockedItems, which stores the price and the tapped overlay, then either buys at once
 * or fills and opens a dialog. BuyItems takes the price from `count1`, so LockedItems has to run
 * first, and a dialog shop also needs LockedBrasletIndex to have set `counterBtn`.
 */
#include "kit/lock_pattern.h"

#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace game::kit {

namespace {
void EnableButton(cc::Object* o) {
    if (o && o->button) o->button->enabled = true;
}

// Gives null for a missing list or an index outside it, so index 4 in a list of four is null
// rather than a read past the end.
cc::Object* Entry(const std::vector<cc::ObjectRef>* list, int i) {
    if (!list || i < 0 || i >= static_cast<int>(list->size())) return nullptr;
    return (*list)[i].get();
}

void ShowText(cc::ObjectRef* label, const std::string& s) {
    if (!label) return;
    if (cc::Object* o = label->get(); o && o->text) o->text->text = s;
}
}  // namespace

void LockSound(const LockFields& f) {
    if (f.SoundsArray) PlayRandomSound(*f.SoundsArray, 4);
}

void ClosePanel(const cc::ObjectRef* panel) {
    if (panel) SetActive(*panel, false);
}

void UnlockItemsPurchased(const LockFields& f) {
    if (!f.LockImage) return;
    // Overlay i covers item i, so both lists must keep the same order. The overlay's object name
    // is also its save key, and renaming the object would lose the purchase.
    for (int i = 0; i < static_cast<int>(f.LockImage->size()); ++i) {
        cc::Object* lock = (*f.LockImage)[i].get();
        if (!lock || ReadKey(lock->name) != 1) continue;
        EnableButton(Entry(f.LockItems, i));
        lock->SetActive(false);
    }
}

void LockedBrasletIndex(const LockFields& f, int index) {
    *f.counterBtn = index;
}

void LockedItems(const LockFields& f, const LockRules& rules, int price) {
    if (rules.soundFirst) LockSound(f);
    cc::Runtime* rt = cc::Runtime::Current();
    // The overlay is taken from the input's current selection, not passed in by the caller.
    cc::Object* selected = rt ? rt->world().Get(rt->input().selected()) : nullptr;
    *f.Obj = selected;
    *f.count1 = price;
    if (rules.style == PurchaseStyle::Dialog) {
        ShowText(f.CoinsText1, std::to_string(price));
        if (f.UnlockPanel) SetActive(*f.UnlockPanel, true);
        ShowText(f.BuyText, std::to_string(price));
        cc::Object* buy = f.BuyBtn ? f.BuyBtn->get() : nullptr;
        if (buy) {
            // A wallet equal to the price is enough: 50 coins buy an item at 50, 49 leave the
            // button greyed out.
            bool enough = Coins() >= price;
            if (buy->button) buy->button->interactable = enough;
            // The label has to be the buy button's first child.
            cc::Object* label = buy->world().Get(buy->Child(0));
            if (label && label->text) label->text->color = enough ? kBuyLabelEnough : kBuyLabelShort;
        }
        return;
    }
    // The overlay just tapped is the selected button; without one there is nothing to buy.
    if (!selected || !selected->button) {
        cc::LogWarning("lock: LockedItems without a tapped lock overlay; nothing bought");
        *f.Objbtn = cc::ObjectRef();
        return;
    }
    *f.Objbtn = selected;
    BuyItems(f, rules);
}

void BuyItems(const LockFields& f, const LockRules& rules) {
    if (rules.style == PurchaseStyle::Dialog) {
        cc::Object* item = Entry(f.LockItems, *f.counterBtn);
        cc::Object* lock = Entry(f.LockImage, *f.counterBtn);
        if (!lock) {
            cc::LogWarning("lock: no lock overlay at index " + std::to_string(*f.counterBtn));
            ClosePanel(f.UnlockPanel);
            return;
        }
        // Payment comes before any change, so a failed one leaves the item locked and its key
        // unwritten.
        if (!SpendCoins(*f.count1)) {
            ClosePanel(f.UnlockPanel);
            return;
        }
        EnableButton(item);
        WriteKey(lock->name, 1);
        lock->SetActive(false);
        ClosePanel(f.UnlockPanel);
        LockSound(f);
        return;
    }
    cc::Object* lock = f.Objbtn->get();
    if (!lock) {
        cc::LogWarning("lock: BuyItems without a lock overlay; nothing bought");
        return;
    }
    // The item is the button the overlay sits on; an overlay without one would take the coins for nothing.
    cc::Object* item = lock->world().Get(lock->parent());
    if (!item || !item->button) {
        cc::LogWarning("lock: '" + lock->Path() + "' sits on no item button; nothing bought");
        return;
    }
    // The overlay and its item were checked above, because from here on the coins are gone.
    if (!SpendCoins(*f.count1)) {
        if (f.NotEnoughPanel) SetActive(*f.NotEnoughPanel, true);
        return;
    }
    EnableButton(item);
    // This key is what UnlockItemsPurchased reads at the next scene start.
    WriteKey(lock->name, 1);
    lock->SetActive(false);
    LockSound(f);
}

}  // namespace game::kit
