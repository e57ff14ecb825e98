/*
 * Copies the colour of this object's image onto one named part of a character, every frame while
 * enabled, and makes the part transparent when disabled.
 */
#include "kit/own_part.h"

#include "kit/character.h"
#include "platform/scene/registry.h"

namespace game::kit {

CC_REGISTER_COMPONENT(OwnPart) {
    r.Field("character", &OwnPart::character).Field("part", &OwnPart::part);
}

// Does nothing if any link from object to Character to part to sprite is missing, and writes only
// a colour that differs.
void OwnPart::Tint(cc::Color c) const {
    cc::Object* o = character.get();
    auto* who = o ? o->Get<Character>() : nullptr;
    cc::Object* p = who ? who->Part(part) : nullptr;
    if (p && p->sprite && p->sprite->color != c) p->sprite->color = c;
}

// Every frame, so a fade tween on the image shows on the part as it runs.
void OwnPart::Update() {
    if (object().image) Tint(object().image->color);
}

// Zero alpha hides the part; the next Update after enabling brings the image's colour back.
void OwnPart::OnDisable() {
    Tint({1, 1, 1, 0});
}

std::vector<std::string> OwnPart::Problems() const {
    const cc::Object* o = character.get();
    const auto* who = o ? o->Get<Character>() : nullptr;
    if (!who) return {"'character' carries no Character"};
    if (!object().image) return {"needs an image: its colour is the part's"};
    const CharacterBook* book = Characters();
    const CharacterDef* def = book ? book->Find(who->character) : nullptr;
    // An unknown character definition is not reported here, only a part its known definition
    // lacks.
    if (def && def->FindPart(part) < 0) return {"'" + who->character + "' has no part '" + part + "'"};
    return {};
}

}  // namespace game::kit
