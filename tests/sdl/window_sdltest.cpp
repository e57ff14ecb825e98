// The real window under a virtual X display: it opens, a click on a button reaches the game through the
// letterbox, and the picture changes. Without a display the test runs itself again under xvfb-run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/input/input.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/png.h"
#include "platform/units.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

/// Turns its object's image from red to green when its button is clicked.
class ColourOnClick : public Component {
  public:
    int clicks = 0;
    void Turn() {
        ++clicks;
        object().image->color = {0, 0.8f, 0.2f, 1};
    }
};

CC_REGISTER_COMPONENT(ColourOnClick) {
    r.Op("Turn", &ColourOnClick::Turn);
}

bool HaveDisplay() {
    return std::getenv("DISPLAY") && *std::getenv("DISPLAY");
}

bool Which(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

/// Counts the pixels of a picture that differ from its top-left pixel, and those that differ from another
/// picture.
int Differing(const art::RgbaImage& a, const art::RgbaImage* b) {
    int n = 0;
    for (int y = 0; y < a.height; y += 3)
        for (int x = 0; x < a.width; x += 3) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b ? b->At(x, y) : a.At(0, 0);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
        }
    return n;
}

TEST(DesktopWindow, ClickOnAButtonChangesThePicture) {
    if (!HaveDisplay()) {
        if (std::getenv("CC_UNDER_XVFB")) GTEST_SKIP() << "xvfb-run gave no display";
        if (!Which("xvfb-run")) GTEST_SKIP() << "no DISPLAY and no xvfb-run (install xvfb and xauth)";
        // Run this very test again inside a virtual display, and take its verdict.
        std::string self = fs::canonical("/proc/self/exe").string();
        // The virtual display has no graphics card: the software renderer is what a person would get there
        // too.
        std::string cmd =
            "CC_UNDER_XVFB=1 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
            "LSAN_OPTIONS=suppressions=" CC_SOURCE_DIR
            "/tests/sdl/lsan.supp xvfb-run -a -s '-screen 0 1600x1000x24' '" +
            self + "' --gtest_filter=DesktopWindow.ClickOnAButtonChangesThePicture";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the test failed under xvfb-run: " << cmd;
        return;
    }

    std::string error;
    ASSERT_TRUE(LoadAssets(std::string(CC_SOURCE_DIR) + "/assets", error)) << error;
    RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    Runtime rt(config);
    World& w = rt.world();

    Object& bg = w.Create("Background");
    bg.sprite = Sprite{"bg/bathroom"};
    Object& canvas = w.Create("Canvas");
    canvas.canvas = Canvas{0};
    canvas.SetLocalScale({1 / kPixelsPerUnit, 1 / kPixelsPerUnit, 1});
    Object& button = w.Create("Button", canvas.id());
    button.size = {400, 240};
    button.SetLocalPosition({300, -100, 0});  // right of and below the centre, in reference pixels
    Image im;
    im.resource = "shape/rounded";
    im.color = {0.9f, 0.1f, 0.1f, 1};
    button.image = im;
    button.button = Button{};
    auto* turn = button.Add<ColourOnClick>();
    Binding b;
    b.path = "Canvas/Button";
    b.target = button.id();
    b.component = "ColourOnClick";
    b.operation = "Turn";
    button.button->onClick.push_back(b);

    DesktopFrontEnd fe;
    DesktopOptions opt;
    opt.audio = false;
    opt.vsync = false;
    opt.width = 1000;  // not 16:9: the picture sits between bars
    opt.height = 700;
    ASSERT_TRUE(fe.Open(opt)) << fe.lastError();

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(fe.Pump(rt.input()));
            rt.Step();
            fe.Draw(w);
            fe.Present();
        }
    };
    frames(5);
    fs::path dir = fs::temp_directory_path() / ("cc_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    ASSERT_TRUE(fe.SaveWindowPng(before, error)) << error;

    // The button's centre in window pixels, through the letterbox: 1000 x 562.5 picture, bars above and
    // below.
    float scale = static_cast<float>(fe.width()) / kReferenceWidth;
    float barY = (static_cast<float>(fe.height()) - kReferenceHeight * scale) / 2;
    float x = (960 + 300) * scale, y = barY + (540 + 100) * scale;
    EXPECT_NEAR(fe.ToReferenceX(x), 1260, 2);
    EXPECT_NEAR(fe.ToReferenceY(y), 640, 2);
    // A click in the bar above the picture maps to its top edge, not to a point outside it.
    EXPECT_NEAR(fe.ToReferenceY(1), 0, 0.01);

    fe.PushMouseClick(x, y);
    frames(5);
    ASSERT_TRUE(fe.SaveWindowPng(after, error)) << error;
    EXPECT_EQ(turn->clicks, 1);

    art::RgbaImage a, c;
    ASSERT_TRUE(art::ReadPicture(before, a, error)) << error;
    ASSERT_TRUE(art::ReadPicture(after, c, error)) << error;
    ASSERT_EQ(a.width, fe.width());
    int total = (a.width / 3 + 1) * (a.height / 3 + 1);
    EXPECT_GT(Differing(a, nullptr), total / 4) << "the window looks blank";
    EXPECT_GT(Differing(a, &c), 100) << "the click changed nothing on screen";
    // The button's own pixels went from red to green.
    const std::uint8_t* p = c.At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT(p[1], 150);
    EXPECT_LT(p[0], 80);
    // The bars stay black.
    const std::uint8_t* bar = c.At(static_cast<int>(x), 2);
    EXPECT_LT(bar[0] + bar[1] + bar[2], 10);
    if (const char* keep = std::getenv("CC_KEEP_SHOTS")) {
        fs::copy_file(before, fs::path(keep) / "window_before.png", fs::copy_options::overwrite_existing);
        fs::copy_file(after, fs::path(keep) / "window_after.png", fs::copy_options::overwrite_existing);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace cc
