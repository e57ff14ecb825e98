#include "platform/services/services.h"

#include <filesystem>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/log.h"

extern char** environ;

namespace cc {
namespace {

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

// ---- web addresses, read as the WHATWG URL rules read http and https ----

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// One part of an IPv4 host: decimal, 0x hexadecimal or 0-led octal; nullopt when it is none of them.
std::optional<std::uint64_t> Ipv4Number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int radix = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        radix = 16;
        s.remove_prefix(2);
    } else if (s.size() >= 2 && s[0] == '0') {
        radix = 8;
        s.remove_prefix(1);
    }
    std::uint64_t n = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0 || d >= radix) return std::nullopt;
        n = n * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
        if (n > 0xffffffffULL) n = 0x100000000ULL;  // too big already; kept from growing further
    }
    return n;
}

std::vector<std::string_view> SplitDots(std::string_view host) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        std::size_t dot = host.find('.', from);
        parts.push_back(host.substr(from, dot == std::string_view::npos ? dot : dot - from));
        if (dot == std::string_view::npos) return parts;
        from = dot + 1;
    }
}

/// A host whose last label is a number is an IPv4 address to a browser ("example.123" is no name).
bool EndsInANumber(std::string_view host) {
    std::vector<std::string_view> parts = SplitDots(host);
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    return Ipv4Number(last).has_value();
}

std::optional<std::string> Ipv4Host(std::string_view host) {
    std::vector<std::string_view> parts = SplitDots(host);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();  // "1.2.3.4." is 1.2.3.4
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (std::string_view p : parts) {
        std::optional<std::uint64_t> n = Ipv4Number(p);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255) return std::nullopt;
    // The last part fills the bytes the others leave: "127.1" is 127.0.0.1.
    std::uint64_t limit = 1ULL << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

/// The text between the brackets of an IPv6 host, in its shortest form, or nullopt when malformed.
std::optional<std::string> Ipv6Host(std::string_view in) {
    std::uint16_t pieces[8] = {};
    int piece = 0, compress = -1;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < in.size() ? in[k] : '\0'; };
    if (at(0) == ':') {
        if (at(1) != ':') return std::nullopt;
        i = 2;
        compress = piece = 1;
    }
    while (i < in.size()) {
        if (piece == 8) return std::nullopt;
        if (in[i] == ':') {
            if (compress >= 0) return std::nullopt;
            ++i;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && HexDigit(at(i)) >= 0) {
            value = value * 16 + static_cast<unsigned>(HexDigit(in[i]));
            ++i;
            ++length;
        }
        if (at(i) == '.') {  // an IPv4 address in the last two pieces: "::ffff:1.2.3.4"
            if (length == 0 || piece > 6) return std::nullopt;
            i -= length;
            int seen = 0;
            while (i < in.size()) {
                if (seen > 0) {
                    if (in[i] != '.' || seen >= 4) return std::nullopt;
                    ++i;
                }
                if (at(i) < '0' || at(i) > '9') return std::nullopt;
                int part = -1;
                while (at(i) >= '0' && at(i) <= '9') {
                    if (part == 0) return std::nullopt;  // no leading zeros here
                    part = (part < 0 ? 0 : part * 10) + (in[i] - '0');
                    if (part > 255) return std::nullopt;
                    ++i;
                }
                pieces[piece] = static_cast<std::uint16_t>(pieces[piece] * 0x100 + part);
                if (++seen == 2 || seen == 4) ++piece;
            }
            if (seen != 4) return std::nullopt;
            break;
        }
        if (at(i) == ':') {
            if (++i >= in.size()) return std::nullopt;
        } else if (i < in.size()) {
            return std::nullopt;
        }
        pieces[piece++] = static_cast<std::uint16_t>(value);
    }
    if (compress >= 0) {
        for (int swaps = piece - compress, k = 7; k != 0 && swaps > 0; --k, --swaps)
            std::swap(pieces[k], pieces[compress + swaps - 1]);
    } else if (piece != 8) {
        return std::nullopt;
    }
    // Shortest form: the first longest run of two or more zero pieces becomes "::".
    int runStart = -1, runLength = 1;
    for (int k = 0; k < 8;) {
        int e = k;
        while (e < 8 && pieces[e] == 0) ++e;
        if (e - k > runLength) {
            runStart = k;
            runLength = e - k;
        }
        k = e == k ? k + 1 : e;
    }
    std::string out;
    char buf[8];
    for (int k = 0; k < 8; ++k) {
        if (k == runStart) {
            out += k == 0 ? "::" : ":";
            k += runLength - 1;
            continue;
        }
        std::snprintf(buf, sizeof buf, "%x", pieces[k]);
        out += buf;
        if (k < 7) out += ':';
    }
    return out;
}

/// The host of an address as a browser reads it: percent-decoded, lower case, numbers read as IPv4.
std::optional<std::string> ReadHost(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '[') {
        if (text.size() < 2 || text.back() != ']') return std::nullopt;
        std::optional<std::string> v6 = Ipv6Host(text.substr(1, text.size() - 2));
        if (!v6) return std::nullopt;
        return "[" + *v6 + "]";
    }
    std::string host;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            host += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            host += text[i];
        }
    }
    for (char& c : host) {
        unsigned char u = static_cast<unsigned char>(c);
        // Names outside ASCII would need the browser's international-name mapping to compare: refused.
        // The rest are the characters no host may hold (a '%' left over was not an escape).
        if (u <= 0x20 || u >= 0x7f || std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos)
            return std::nullopt;
        c = Lower(c);
    }
    if (EndsInANumber(host)) return Ipv4Host(host);
    return host;
}

}  // namespace

std::optional<WebAddress> ParseWebAddress(std::string_view url) {
    // Browsers drop or skip these; an address that holds them reads differently to different readers.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '\\') return std::nullopt;
    }
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    WebAddress address;
    for (char c : url.substr(0, colon)) address.scheme += Lower(c);
    if (address.scheme != "http" && address.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(colon + 1);
    // Browsers take any number of slashes here; only the usual two are accepted.
    if (rest.substr(0, 2) != "//" || rest.substr(2, 1) == "/") return std::nullopt;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // user information
    // The port begins at the first colon outside the brackets of an IPv6 host.
    std::size_t portAt =
        authority.find(':', authority.empty() || authority[0] != '[' ? 0 : authority.find(']'));
    std::optional<std::string> host = ReadHost(authority.substr(0, portAt));
    if (!host) return std::nullopt;
    address.host = std::move(*host);
    if (portAt != std::string_view::npos) {
        std::string_view port = authority.substr(portAt + 1);
        long n = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            n = std::min(n * 10 + (c - '0'), 100000L);  // leading zeros are allowed; the size is not
        }
        if (n > 65535) return std::nullopt;
        bool isDefault = n == (address.scheme == "http" ? 80 : 443);
        if (!port.empty() && !isDefault) address.port = static_cast<int>(n);
    }
    return address;
}

bool IsWebAddress(std::string_view url) {
    return ParseWebAddress(url).has_value();
}

bool WebService::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        LogWarning("web: refused to open '" + std::string(url) +
                   "': only http and https addresses are opened");
        return false;
    }
    std::string address(url);
    if (gate) {
        // The service outlives every scene, so the gate may keep this until it is answered.
        gate(address, [this, address] { OpenNow(address); });
        return true;
    }
    return OpenNow(address);
}

bool WebService::OpenNow(const std::string& address) {
    if (!Launch(address)) return false;
    opened_.push_back(address);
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

// ---- screenshots ----

std::string ShareScreenshot(Services& services, std::string_view text) {
    auto fail = [](const std::string& why) {
        LogWarning("screenshot: " + why);
        return std::string();
    };
    if (services.picturesDir.empty()) return fail("no pictures folder");
    if (!services.capture) return fail("nothing draws the screen here");
    if (!services.share) return fail("no share service");
    std::error_code ec;
    std::filesystem::create_directories(services.picturesDir, ec);
    if (ec) return fail("cannot make " + services.picturesDir + ": " + ec.message());
    // The first free name: a picture shared earlier is never overwritten.
    std::string path;
    for (int i = 1; i <= 100000 && path.empty(); ++i) {
        std::string candidate = services.picturesDir + "/cradlecare-" + std::to_string(i) + ".png";
        if (!std::filesystem::exists(candidate, ec)) path = candidate;
    }
    if (path.empty()) return fail("no free file name in " + services.picturesDir);
    std::string error;
    if (!services.capture(path, error)) return fail(error);
    if (!services.share->SharePicture(path, text)) return {};
    return path;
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
    if (!config.dataDir.empty()) s->picturesDir = config.dataDir + "/Pictures";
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
    s->picturesDir = PicturesDir();
    return s;
}

}  // namespace cc
