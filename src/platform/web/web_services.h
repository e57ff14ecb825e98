#pragma once
// The browser's platform services: links in a new tab, share as a PNG download, quit as a no-op, the
// vibrator where the browser has one, and the key store on IndexedDB. Only the web build compiles this.
//
//   auto services = cc::web::MakeBrowserServices({.dataDir = cc::web::kStoreDir}, /*recordOnly=*/false);
#include <functional>
#include <memory>

#include "platform/services/services.h"

namespace cc::web {

/// Where the page mounts IndexedDB (IDBFS) before the game starts; the key store lives there.
inline constexpr const char* kStoreDir = "/data";

/// Copies the store's folder to IndexedDB soon: after each key-store write, and when the page hides.
/// Writes close together share one copy; one asked for during a copy runs after it.
void SaveStore();

/// The bundle for the page. `recordOnly` (a script plays): the headless services, which open nothing,
/// with the key store still saved to IndexedDB, so that a reload finds what the script earned.
std::unique_ptr<Services> MakeBrowserServices(const ServicesConfig& config, bool recordOnly);

/// Runs `frame` once per display frame until it returns false. Never returns: the browser owns the loop,
/// so what the frames use must outlive this call (keep it on the heap).
[[noreturn]] void RunMainLoop(std::function<bool()> frame);

/// Opens `url` in a new tab, with no way back to this page (noopener).
class BrowserWebService final : public WebService {
  protected:
    bool Launch(const std::string& url) override;
};
/// Offers the saved PNG as a download named after its file.
class BrowserShare final : public Share {
  protected:
    bool Send(const SharedPicture& picture) override;
};
/// A page is closed by its tab, not by the game: the request is logged and play goes on.
class BrowserQuit final : public QuitService {
  protected:
    void OnQuit() override;
};
/// navigator.vibrate where the browser has it (phones), else nothing.
class BrowserVibration final : public Vibration {
  protected:
    void Buzz(int ms) override;
};

}  // namespace cc::web
