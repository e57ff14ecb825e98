#pragma once
// A GL context to draw with: the window's (through SDL) or an off-screen one (EGL's surfaceless platform,
// Mesa's llvmpipe where there is no GPU). Internal to the front end.
//
//   std::string error;
//   auto device = cc::gl::Device::Headless(error);   // null with a message when there is no GL at all
//   device->MakeCurrent();
#include <memory>
#include <string>

struct SDL_Window;

namespace cc::gl {

class Device {
  public:
    /// An off-screen context: OpenGL ES 3.0 on EGL's surfaceless platform. Null with a message when the
    /// machine has no EGL, no surfaceless platform or no ES 3 driver; nothing is loaded before the check,
    /// so a machine without GL keeps running.
    static std::unique_ptr<Device> Headless(std::string& error);
    /// A context for `window` (made with SDL_WINDOW_OPENGL): OpenGL ES 3.0, or desktop GL 3.3 core where ES
    /// is missing. Null with a message.
    static std::unique_ptr<Device> ForWindow(SDL_Window* window, bool vsync, std::string& error);

    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Makes this context current on the calling thread. False when the driver refuses.
    bool MakeCurrent();
    /// Shows the window's back buffer (nothing for an off-screen context).
    void Swap();
    /// Whether the context is OpenGL ES (else desktop GL core): decides the shaders' version line.
    bool es() const { return es_; }
    /// "llvmpipe (LLVM 15...), OpenGL ES 3.2 Mesa ...", for messages.
    const std::string& description() const { return description_; }

  private:
    Device() = default;
    /// An off-screen context just made: current and described, or null with a message.
    static std::unique_ptr<Device> OffscreenReady(std::unique_ptr<Device> d, std::string& error);
    struct Egl;
    std::unique_ptr<Egl> egl_;
    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    bool es_ = true;
    std::string description_;
};

}  // namespace cc::gl
