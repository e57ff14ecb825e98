#include "platform/services/services.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/log.h"

extern char** environ;

namespace cc {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
           });
}

/// The value of XDG_PICTURES_DIR in a user-dirs.dirs file ("$HOME/..." or an absolute path).
std::string PicturesFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

// ---- validation and records, shared by every implementation ----

void Vibration::Vibrate(int ms) {
    if (ms <= 0) {
        LogWarning("vibration: refused a length of " + std::to_string(ms) + " ms");
        return;
    }
    lengths_.push_back(ms);
    Buzz(ms);
}

bool Share::SharePicture(const std::string& pngPath, std::string_view text) {
    if (pngPath.empty()) {
        LogWarning("share: no picture given");
        return false;
    }
    SharedPicture picture{pngPath, std::string(text)};
    if (!Send(picture)) return false;
    shared_.push_back(std::move(picture));
    return true;
}

bool IsWebAddress(std::string_view url) {
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return false;
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, colon);
    if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) return false;
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    auto at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host = hostPort.substr(0, hostPort.rfind(':'));
    if (!host.empty() && host.front() == '[') host = hostPort.substr(0, hostPort.find(']') + 1);  // [::1]:80
    return !host.empty() && host != "[]";
}

bool WebService::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        LogWarning("web: refused to open '" + std::string(url) +
                   "': only http and https addresses are opened");
        return false;
    }
    std::string address(url);
    if (!Launch(address)) return false;
    opened_.push_back(std::move(address));
    return true;
}

void QuitService::RequestQuit() {
    ++requests_;
    OnQuit();
}

const char* ToString(SleepTimeout t) {
    return t == SleepTimeout::Never ? "never" : "system";
}

void ScreenSleep::SetSleepTimeout(SleepTimeout t) {
    current_ = t;
    history_.push_back(t);
    Apply(t);
}

// ---- desktop ----

void DesktopVibration::Buzz(int ms) {
    Log("vibrate " + std::to_string(ms) + " ms");
}

bool DesktopShare::Send(const SharedPicture& picture) {
    struct stat st {};
    if (::stat(picture.pngPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        LogWarning("share: no picture at " + picture.pngPath);
        return false;
    }
    Log("share: picture saved to " + picture.pngPath +
        (picture.text.empty() ? "" : " (" + picture.text + ")"));
    return true;
}

void DesktopQuit::OnQuit() {
    Log("quit requested");
}

void DesktopWebService::ReapFinished() {
    std::erase_if(children_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopWebService::Launch(const std::string& url) {
    ReapFinished();
    // An argument vector, never a shell line: nothing in the address can run as a command.
    std::string program = opener_;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        LogWarning("web: cannot start " + opener_ + " for " + url + " (" + std::strerror(err) + ")");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopScreenSleep::SetApplier(std::function<void(SleepTimeout)> apply) {
    apply_ = std::move(apply);
    if (apply_) apply_(current());  // the front end starts from the setting made so far
}

void DesktopScreenSleep::Apply(SleepTimeout t) {
    if (apply_) apply_(t);
}

std::string PicturesDir() {
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    if (homeDir.empty()) return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string configDir = config && config[0] == '/' ? config : homeDir + "/.config";
    if (auto dir = PicturesFromUserDirs(configDir + "/user-dirs.dirs", homeDir); !dir.empty()) return dir;
    return homeDir + "/Pictures";
}

// ---- bundles ----

namespace {

std::unique_ptr<KeyStore> MakeKeyStore(const ServicesConfig& config) {
    if (config.dataDir.empty()) return std::make_unique<KeyStore>(KeyStore::InMemory(config.log));
    return std::make_unique<KeyStore>(KeyStore::Open(config.dataDir + "/" + kKeyStoreFile, config.log));
}

std::unique_ptr<SimulatedAdNetwork> MakeAds(const ServicesConfig& config, Services* bundle) {
    auto ads = std::make_unique<SimulatedAdNetwork>(config.ads, config.realClock);
    // Looked up at each call, so a web service replaced in the bundle is the one used.
    ads->SetWebOpener([bundle](const std::string& url) { return bundle->web && bundle->web->Open(url); });
    return ads;
}

}  // namespace

std::unique_ptr<Services> MakeHeadlessServices(const ServicesConfig& config) {
    auto s = std::make_unique<Services>();
    s->keys = MakeKeyStore(config);
    s->web = std::make_unique<RecordingWebService>();
    s->ads = MakeAds(config, s.get());
    s->vibration = std::make_unique<RecordingVibration>();
    s->share = std::make_unique<RecordingShare>();
    s->quit = std::make_unique<RecordingQuit>();
    s->screenSleep = std::make_unique<RecordingScreenSleep>();
    return s;
}

std::unique_ptr<Services> MakeDesktopServices(const ServicesConfig& config) {
    auto s = std::make_unique<Services>();
    s->keys = MakeKeyStore(config);
    s->web = std::make_unique<DesktopWebService>();
    s->ads = MakeAds(config, s.get());
    s->vibration = std::make_unique<DesktopVibration>();
    s->share = std::make_unique<DesktopShare>();
    s->quit = std::make_unique<DesktopQuit>();
    s->screenSleep = std::make_unique<DesktopScreenSleep>();
    return s;
}

}  // namespace cc
