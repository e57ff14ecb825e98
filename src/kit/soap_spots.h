#pragma once
// Foam that shows where the child has rubbed: soap spots are sprite masks over the foam, each with a
// trigger shape; the soap's contact script uncovers each spot it reaches.
//
//   if (!kit::Guard(object(), "Soap", other, "Soap")) return;
//   int soaped = kit::UncoverSoapSpot(other);   // then the bar and the stage's end
#include "platform/scene/world.h"

namespace game::kit {

/// The soap has reached `spot`: "Soapsound" plays from its start, the "SoapBuble" foam unless it plays
/// already, the spot's mask and shape go off (it shows its foam and never counts again) and the visit's
/// `Soapcounter` goes up by one. Returns the new count.
int UncoverSoapSpot(cc::Object& spot);

}  // namespace game::kit
