#include "platform/web/web_services.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <utility>

#include "platform/log.h"

namespace cc::web {

void SaveStore() {
    // Module.ccSaveStore comes with the page (store.js).
    EM_ASM({
        if (Module.ccSaveStore) Module.ccSaveStore();
    });
}

bool BrowserWebService::Launch(const std::string& url) {
    // The address was checked (http or https only) before it got here; it is handed over as a string,
    // never written into script text. With noopener the browser gives no handle back, so a blocked
    // pop-up cannot be told from an opened one.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
}

bool BrowserShare::Send(const SharedPicture& picture) {
    struct stat st {};
    if (::stat(picture.pngPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        LogWarning("share: no picture at " + picture.pngPath);
        return false;
    }
    int ok = EM_ASM_INT(
        {
            try {
                var path = UTF8ToString($0);
                var bytes = FS.readFile(path);
                var url = URL.createObjectURL(new Blob([bytes], {
                    type:
                        "image/png"
                }));
                var a = document.createElement("a");
                a.href = url;
                a.download = path.substring(path.lastIndexOf("/") + 1);
                document.body.appendChild(a);
                a.click();
                a.remove();
                setTimeout(
                    function() { URL.revokeObjectURL(url); }, 10000);
                return 1;
            } catch (e) {
                console.warn("share: " + e);
                return 0;
            }
        },
        picture.pngPath.c_str());
    if (!ok) {
        LogWarning("share: the browser did not take the picture " + picture.pngPath);
        return false;
    }
    return true;
}

void BrowserQuit::OnQuit() {
    Log("quit requested: a web page stays open until its tab is closed");
}

void BrowserVibration::Buzz(int ms) {
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        ms);
}

std::unique_ptr<Services> MakeBrowserServices(const ServicesConfig& config, bool recordOnly) {
    auto s = MakeHeadlessServices(config);
    if (s->keys->persistent()) s->keys->SetOnSaved(SaveStore);
    if (recordOnly) return s;
    // The advert service finds the web service through the bundle at each call, so replacing it is safe.
    s->web = std::make_unique<BrowserWebService>();
    s->share = std::make_unique<BrowserShare>();
    s->quit = std::make_unique<BrowserQuit>();
    s->vibration = std::make_unique<BrowserVibration>();
    s->screenSleep = std::make_unique<DesktopScreenSleep>();  // kept; a page cannot hold the screen on
    s->picturesDir = "/tmp/pictures";  // in memory: the download is the picture the player keeps
    return s;
}

namespace {
void RunFrame(void* arg) {
    auto& frame = *static_cast<std::function<bool()>*>(arg);
    if (!frame()) emscripten_cancel_main_loop();
}
}  // namespace

void RunMainLoop(std::function<bool()> frame) {
    // Kept for the page's life: the loop refers to it after this call unwinds.
    auto* held = new std::function<bool()>(std::move(frame));
    emscripten_set_main_loop_arg(RunFrame, held, 0, 1);
    __builtin_unreachable();
}

}  // namespace cc::web
