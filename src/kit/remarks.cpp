/*
 * Plays a random voice in an endless loop; `voices` is a copy because the coroutine outlives the
 * call.
 */
#include "kit/remarks.h"

#include "kit/feedback.h"

namespace game::kit {

cc::Sequence Remarks(std::vector<cc::ObjectRef> voices, int count, float first, float then) {
    for (;;) {
        co_await cc::Wait(first);
        PlayRandomSound(voices, count);
        co_await cc::Wait(then);
    }
}

}  // namespace game::kit
