#pragma once
// The web pages the game opens: this app's store page and the maker's privacy page. Both addresses are
// settings; they are opened through the web service (never a shell), which refuses anything but http(s).
#include <string>

#include "platform/services/ads.h"

namespace game::links {

/// This app's identifier on the store.
inline constexpr const char* kApplicationId = "com.quillfen.cradlecare";
/// The store's web path of an app page, and the query key that names the app.
inline constexpr const char* kStorePath = "/store/apps/details";
inline constexpr const char* kStoreQueryKey = "id";

/// Scheme and host of the store (setting CRADLECARE_STORE_HOST, default "https://play.google.com").
std::string StoreHost();
/// The maker's privacy page (setting CRADLECARE_PRIVACY_URL).
std::string PrivacyPolicyUrl();
/// host + "/store/apps/details?id=" + the id (percent-encoded).
std::string StorePage();

/// The advert service's settings for this game: the store host, this app's id, the maker's store
/// listing and privacy page, child-directed requests. The app wiring hands these to the service it makes,
/// so its rateUsLink agrees with StorePage().
cc::AdSettings AdvertSettings();

/// Opens an address through the web service. False (with the service's warning) when it was refused.
bool Open(const std::string& url);

}  // namespace game::links
