/*
 * Turns achievement progress, unlock and claim state into reads and writes of the runtime's key
 * store, looked up afresh on each call.
 */
#include "achievements/rgf.h"

#include "core/keys.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace game {

int RGF_GlobalConstant::notificationCount = 0;

namespace {
// Borrowed pointer, null while there is no runtime or key service; then the getters give 0 or
// false and the setters drop the value.
cc::KeyStore* Keys() {
    cc::Runtime* rt = cc::Runtime::Current();
    return rt && rt->services().keys ? rt->services().keys.get() : nullptr;
}
// The suffix keeps the unlock integer apart from the claim integer, which sits under the bare
// name.
std::string UnlockKey(const std::string& name) {
    return name + keys::kAchievementNoticeSuffix;
}
}  // namespace

float RGF_GameData::GetAchievementProgressData(const std::string& name) {
    cc::KeyStore* k = Keys();
    return k ? k->GetFloat(name) : 0.0f;
}
void RGF_GameData::SetAchievementProgressData(const std::string& name, float value) {
    if (cc::KeyStore* k = Keys()) k->SetFloat(name, value);
}
bool RGF_GameData::GetAchievemenIsUnlock(const std::string& name) {
    cc::KeyStore* k = Keys();
    return k && k->GetInt(UnlockKey(name), 0) == 1;
}
void RGF_GameData::SetAchievemenIsUnlock(const std::string& name, bool value) {
    if (cc::KeyStore* k = Keys()) k->SetInt(UnlockKey(name), value ? 1 : 0);
}
bool RGF_GameData::GetAchievemenClaim(const std::string& name) {
    cc::KeyStore* k = Keys();
    return k && k->GetInt(name) == 1;
}
void RGF_GameData::SetAchievemenClaim(const std::string& name, bool value) {
    if (cc::KeyStore* k = Keys()) k->SetInt(name, value ? 1 : 0);
}

}  // namespace game
