#pragma once
// The small device services (vibration, share, web pages, quit, screen sleep) and the bundle the
// runtime owns with the key store and the advert service.
//
//   auto services = MakeHeadlessServices({.dataDir = dir});
//   services->vibration->Vibrate(50);
//   services->web->Open("https://example.org/");    // only http and https addresses
//
// Each service validates and records every accepted request in its base class (the script driver
// prints these records); the desktop and headless implementations differ only in what they do.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ads.h"
#include "platform/services/keystore.h"

namespace cc {

inline constexpr int kDefaultVibrationMs = 400;  ///< the device's default buzz

class Vibration {
  public:
    virtual ~Vibration() = default;
    /// The default length.
    void Vibrate() { Vibrate(kDefaultVibrationMs); }
    /// `ms` milliseconds; a length of 0 or less is refused with a message.
    void Vibrate(int ms);
    /// Every vibration so far, in milliseconds, in order.
    const std::vector<int>& lengths() const { return lengths_; }

  protected:
    virtual void Buzz(int ms) = 0;

  private:
    std::vector<int> lengths_;
};

struct SharedPicture {
    std::string pngPath;
    std::string text;
};

class Share {
  public:
    virtual ~Share() = default;
    /// Hands a saved PNG and a message to the share sheet. False (and a message) when the path is
    /// empty or the implementation cannot send it (the desktop one needs an existing file).
    bool SharePicture(const std::string& pngPath, std::string_view text);
    /// Pictures accepted, in order.
    const std::vector<SharedPicture>& shared() const { return shared_; }

  protected:
    virtual bool Send(const SharedPicture& picture) = 0;

  private:
    std::vector<SharedPicture> shared_;
};

/// An http or https address as a browser reads it (the WHATWG URL rules for these two schemes).
struct WebAddress {
    std::string scheme;  ///< "http" or "https"
    /// Lower case and percent-decoded; an IPv4 host in dotted decimal ("http://0x7f.1" is 127.0.0.1), an
    /// IPv6 host in brackets in its shortest form. A trailing dot is kept, as browsers keep it.
    std::string host;
    int port = -1;  ///< -1 when absent or the scheme's default
};

/// Reads `url` as a browser would, or nullopt when it is not an absolute http or https address with a
/// host. Stricter than a browser where an address could mislead a reader about its host: a backslash,
/// user information before the host ("https://store.example@evil.example"), spaces, control characters
/// and bytes outside ASCII are refused. Example: ParseWebAddress("HTTPS://Maker.Example:443/a")->host is
/// "maker.example", port -1.
std::optional<WebAddress> ParseWebAddress(std::string_view url);
/// True when ParseWebAddress accepts `url`.
bool IsWebAddress(std::string_view url);

class WebService {
  public:
    virtual ~WebService() = default;
    /// Opens `url` in the browser. Anything but an http or https address is refused: a message and
    /// false. False too when the browser could not be started. With a gate, a valid address goes to the
    /// gate instead (true: asked) and opens only when the gate calls back.
    bool Open(std::string_view url);

    /// What stands before every address the game opens (the grown-up gate): given the address and the
    /// way to open it, which it may call once, later or never. Unset: addresses open at once.
    std::function<void(const std::string& url, std::function<void()> open)> gate;
    /// Accepted addresses, in order.
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    virtual bool Launch(const std::string& url) = 0;

  private:
    bool OpenNow(const std::string& address);
    std::vector<std::string> opened_;
};

/// A request to end the game; the main loop reads the flag after each frame.
class QuitService {
  public:
    virtual ~QuitService() = default;
    void RequestQuit();
    bool quitRequested() const { return requests_ > 0; }
    int requests() const { return requests_; }

  protected:
    virtual void OnQuit() = 0;

  private:
    int requests_ = 0;
};

enum class SleepTimeout { SystemDefault, Never };
const char* ToString(SleepTimeout t);

class ScreenSleep {
  public:
    virtual ~ScreenSleep() = default;
    /// Never: the screen stays on while the game runs; SystemDefault: the device's own time-out.
    void SetSleepTimeout(SleepTimeout t);
    SleepTimeout current() const { return current_; }
    /// Every setting made, in order.
    const std::vector<SleepTimeout>& history() const { return history_; }

  protected:
    virtual void Apply(SleepTimeout t) = 0;

  private:
    SleepTimeout current_ = SleepTimeout::SystemDefault;
    std::vector<SleepTimeout> history_;
};

// Headless: record only.
class RecordingVibration final : public Vibration {
  protected:
    void Buzz(int) override {}
};
class RecordingShare final : public Share {
  protected:
    bool Send(const SharedPicture&) override { return true; }
};
class RecordingWebService final : public WebService {
  protected:
    bool Launch(const std::string&) override { return true; }
};
class RecordingQuit final : public QuitService {
  protected:
    void OnQuit() override {}
};
class RecordingScreenSleep final : public ScreenSleep {
  protected:
    void Apply(SleepTimeout) override {}
};

// Desktop.
/// No vibrator on a desktop: a debug-log line stands in for the buzz.
class DesktopVibration final : public Vibration {
  protected:
    void Buzz(int ms) override;
};
/// The picture is already in the pictures folder; tells the player where.
class DesktopShare final : public Share {
  protected:
    bool Send(const SharedPicture& picture) override;
};
/// Says so in the debug log; the main loop ends the run when it sees the flag.
class DesktopQuit final : public QuitService {
  protected:
    void OnQuit() override;
};
/// Starts `opener` (xdg-open by default) with the address as its one argument: no shell involved.
class DesktopWebService final : public WebService {
  public:
    explicit DesktopWebService(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

  protected:
    bool Launch(const std::string& url) override;

  private:
    void ReapFinished();
    std::string opener_;
    std::vector<int> children_;  // process ids of openers not yet reaped
};
/// The front end applies the setting (the window system's screen saver); until wired, it is kept.
class DesktopScreenSleep final : public ScreenSleep {
  public:
    explicit DesktopScreenSleep(std::function<void(SleepTimeout)> apply = {}) : apply_(std::move(apply)) {}
    void SetApplier(std::function<void(SleepTimeout)> apply);

  protected:
    void Apply(SleepTimeout t) override;

  private:
    std::function<void(SleepTimeout)> apply_;
};

/// The user's pictures folder: XDG_PICTURES_DIR (environment, then ~/.config/user-dirs.dirs), else
/// ~/Pictures. Empty when HOME is unset. The folder is not created.
std::string PicturesDir();

/// One of each service. Not copyable or movable: the advert service reaches the web service
/// through the bundle, so keep it where it was made (the runtime holds it by unique_ptr).
struct Services {
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    std::unique_ptr<KeyStore> keys;
    std::unique_ptr<WebService> web;  // before `ads`, which uses it
    std::unique_ptr<AdService> ads;
    std::unique_ptr<Vibration> vibration;
    std::unique_ptr<Share> share;
    std::unique_ptr<QuitService> quit;
    std::unique_ptr<ScreenSleep> screenSleep;
    /// Draws the current frame into a PNG file with the front end's renderer (the app sets it; empty
    /// where nothing can draw). False with a message when it cannot.
    std::function<bool(const std::string& pngPath, std::string& error)> capture;
    /// Where screenshots are saved: the user's pictures folder on the desktop; `Pictures` in the data
    /// folder headless (empty without one, so a test never writes into the user's folder).
    std::string picturesDir;

    /// The advert service as the simulated network (scripts set its readiness); nullptr otherwise.
    SimulatedAdNetwork* simulatedAds() const { return dynamic_cast<SimulatedAdNetwork*>(ads.get()); }
};

struct ServicesConfig {
    std::string dataDir;  ///< key store folder; empty keeps the keys in memory
    AdSettings ads;
    std::function<Seconds()> realClock;  ///< stamps advert requests; empty: the network's own Update time
    ServiceLog log;                      ///< service messages; empty: the runtime's warning log
};

/// Saves a screenshot of the current frame as a new PNG in `services.picturesDir` (made when missing;
/// never overwriting an earlier picture) and hands it to the share service with `text`. The saved path,
/// or empty with a warning when there is no folder, no capture, or the capture or the share fails.
std::string ShareScreenshot(Services& services, std::string_view text);

/// Name of the key store file inside the data folder.
inline constexpr const char* kKeyStoreFile = "keys.db";

/// Records everything, opens nothing: tests, scripts and benchmarks.
std::unique_ptr<Services> MakeHeadlessServices(const ServicesConfig& config = {});
/// The desktop build: xdg-open for web pages, debug-log vibration, the simulated advert network.
std::unique_ptr<Services> MakeDesktopServices(const ServicesConfig& config = {});

}  // namespace cc
