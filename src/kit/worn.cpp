/*
 * Puts one worn item's sprites into the clothes slots of a Character. Put and OnEnable dress the
 * slots from `item`; OnDisable clears them but leaves `item` alone, so enabling again brings the
 * same clothes back. Wear is the entry that also serves objects without a Worn.
 */
#include "kit/worn.h"

#include "kit/character.h"
#include "platform/log.h"
#include "platform/scene/registry.h"

namespace game::kit {

CC_REGISTER_COMPONENT(Worn) {
    r.Field("character", &Worn::character)
        .Field("slots", &Worn::slots)
        .Field("suffixes", &Worn::suffixes)
        .Field("item", &Worn::item);
}

void Worn::Put(std::string_view sprite) {
    item = sprite;
    // `item` is stored first because activation may run OnEnable, which applies it; the Apply
    // below serves an object that was already active.
    object().SetActive(true);
    Apply(item);
}

std::string Worn::PieceOf(std::string_view sprite, std::size_t i) const {
    std::string piece(sprite);
    // An empty sprite gets no suffix, since the empty name is what clears a slot.
    if (!piece.empty() && i < suffixes.size()) piece += suffixes[i];
    return piece;
}

void Worn::Apply(std::string_view sprite) const {
    cc::Object* o = character.get();
    auto* who = o ? o->Get<Character>() : nullptr;
    if (!who) return;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!who->Dress(slots[i], PieceOf(sprite, i)))
            cc::LogWarning("Worn: '" + object().name + "': no clothes slot '" + slots[i] + "'");
}

std::vector<std::string> Worn::Problems() const {
    std::vector<std::string> out;
    const cc::Object* o = character.get();
    const auto* who = o ? o->Get<Character>() : nullptr;
    if (!who) {
        out.push_back("'character' carries no Character");
        return out;
    }
    if (slots.empty()) out.push_back("'slots' is empty");
    // Leaving `suffixes` empty is valid: each slot then gets the item's name unchanged.
    if (!suffixes.empty() && suffixes.size() != slots.size())
        out.push_back("'suffixes' has " + std::to_string(suffixes.size()) + " entries for " +
                      std::to_string(slots.size()) + " slots");
    const CharacterBook* book = Characters();
    const CharacterDef* def = book ? book->Find(who->character) : nullptr;
    if (!def) return out;
    for (const auto& slot : slots) {
        int i = def->FindPart(slot);
        if (i < 0 || !def->parts[static_cast<std::size_t>(i)].slot)
            out.push_back("'" + who->character + "' has no clothes slot '" + slot + "'");
    }
    return out;
}

void Wear(cc::Object* o, std::string_view sprite) {
    if (!o) return;
    if (auto* worn = o->Get<Worn>()) {
        worn->Put(sprite);
        return;
    }
    o->SetActive(true);
    if (o->sprite)
        o->sprite->resource = sprite;
    else if (o->image)
        o->image->resource = sprite;
}

}  // namespace game::kit
