/*
 * Answers one rubbed soap spot: sound and foam need a current runtime and their named objects,
 * while the spot is switched off and counted even without them.
 */
#include "kit/soap_spots.h"

#include "core/game_manager.h"
#include "platform/media/media.h"
#include "platform/runtime.h"

namespace game::kit {

int UncoverSoapSpot(cc::Object& spot) {
    if (cc::Runtime* rt = cc::Runtime::Current()) {
        if (cc::Object* s = rt->world().Find("Soapsound"); s && s->sound) rt->audio().PlayFromStart(*s);
        if (cc::Object* p = rt->world().Find("SoapBuble");
            p && p->particles && !rt->particles().IsPlaying(*p))
            rt->particles().Play(*p);
    }
    if (spot.mask) spot.mask->enabled = false;
    if (spot.shape) spot.shape->enabled = false;
    // Pre-increment, so the result already includes this spot.
    return ++GameManager::Instance().Soapcounter;
}

}  // namespace game::kit
