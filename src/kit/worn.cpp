#include "kit/worn.h"

#include "kit/character.h"
#include "platform/log.h"
#include "platform/scene/registry.h"

namespace game::kit {

CC_REGISTER_COMPONENT(Worn) {
    r.Field("character", &Worn::character).Field("slots", &Worn::slots).Field("item", &Worn::item);
}

void Worn::Put(std::string_view sprite) {
    item = sprite;
    object().SetActive(true);
    Apply(item);
}

void Worn::Apply(std::string_view sprite) const {
    cc::Object* o = character.get();
    auto* who = o ? o->Get<Character>() : nullptr;
    if (!who) return;
    for (const auto& slot : slots)
        if (!who->Dress(slot, sprite))
            cc::LogWarning("Worn: '" + object().name + "': no clothes slot '" + slot + "'");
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
