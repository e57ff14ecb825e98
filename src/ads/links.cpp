/*
 * Builds the store and privacy addresses from environment variables with built-in fallbacks, and
 * opens addresses through the runtime's web service. StorePage and AdvertSettings take the host
 * and app id from the same sources, so both lead to the same page.
 */
#include "ads/links.h"

#include <cstdlib>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace game::links {
namespace {
// A variable that is set but empty counts as unset. The value is copied, since getenv's buffer may
// change later.
std::string Setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}
}  // namespace

std::string StoreHost() {
    return Setting("CRADLECARE_STORE_HOST", "https://play.google.com");
}

std::string PrivacyPolicyUrl() {
    return Setting("CRADLECARE_PRIVACY_URL", "https://quillfen.example/privacy-policy");
}

std::string StorePage() {
    return cc::StorePageLink(StoreHost(), kApplicationId);
}

cc::AdSettings AdvertSettings() {
    cc::AdSettings s;
    s.storeHost = StoreHost();
    s.applicationId = kApplicationId;
    s.developerId = "Quillfen";
    s.privacyPolicyUrl = PrivacyPolicyUrl();
    s.childDirected = true;
    return s;
}

bool Open(const std::string& url) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt || !rt->services().web) {
        cc::LogWarning("links: no web service to open " + url);
        return false;
    }
    return rt->services().web->Open(url);
}

}  // namespace game::links
