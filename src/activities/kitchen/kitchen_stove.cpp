/*
 * Runs the two steps that the stove dishes share: the stove's arrival and a use of its knob. No
 * state is kept here. The caller passes its own refs and its own counter, and the counter decides
 * whether a use lights the fire or puts it out.
 */
#include "activities/kitchen/kitchen_stove.h"

#include "activities/kitchen/cooking_scene.h"
#include "activities/kitchen/cooking_tools.h"
#include "activities/kitchen/kitchen_parts.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"

namespace game::kitchen {

void StoveComes(cc::Component& owner, StoveParts p) {
    cc::Object* stove = p.Stove.get();
    if (!stove) return;
    // Copied by value: `p` holds references and is gone when the glide ends.
    cc::ObjectRef arrow = p.Arrow1;
    Glide(*stove, kStoveIn, 0.6f).OnComplete(&owner, [arrow] {
        kit::SetActive(arrow, true);
        Click();
    });
}

int KnobUsed(cc::Component& owner, StoveParts p, int& firecount) {
    CookingScene* kitchen = CookingScene::instance.get();
    if (kitchen) Play(kitchen->Stoveon);
    // A third or later use still counts and turns btnoff's button off, but changes neither fire
    // nor pan.
    ++firecount;
    ButtonOn(p.btnoff.get(), false);
    if (firecount == 1) {
        if (kitchen) Play(kitchen->FireOn);
        kit::SetActive(p.Fire, true);
        kit::SetActive(p.Arrow1, false);
        kit::SetActive(p.btnon, true);
        if (cc::Object* pan = p.Pan.get()) {
            cc::ObjectRef ref(pan);
            Glide(*pan, kPanWaits, 0.6f).OnComplete(&owner, [ref] {
                cc::Object* pn = ref.get();
                if (!pn) return;
                kit::MakeTool<CookingDrag>(*pn, kPanBox);
                SetChildActive(pn, 4, true);
            });
        }
    } else if (firecount == 2) {
        if (kitchen) Stop(kitchen->FireOn);
        kit::SetActive(p.Fire, false);
        kit::SetActive(p.Arrow1, false);
        kit::SetActive(p.btnon, false);
        Stop(p.Steam);
    }
    return firecount;
}

}  // namespace game::kitchen
