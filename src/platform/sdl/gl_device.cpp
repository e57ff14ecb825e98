/*
 * Creates the GL context that the renderer draws with, either off-screen or for an SDL window.
 * Off-screen means a WebGL 2 context in the browser and a surfaceless EGL context elsewhere. Each
 * route builds a Device step by step, makes its context current and only then asks the driver for
 * its description. A failed step fills `error` and returns null, and the half-built Device
 * releases what it already holds.
 */
#include "platform/sdl/gl_device.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/gl_api.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <dlfcn.h>
#include <epoxy/egl.h>
#endif

namespace cc::gl {
namespace {

#ifndef __EMSCRIPTEN__
/// libepoxy loads the GL libraries on first use and aborts when one is missing, so look first.
bool LibraryPresent(const char* soname) {
    void* h = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!h) return false;
    dlclose(h);
    return true;
}

// Matches whole words in a space-separated list, so a longer extension name that merely begins
// with `name` does not count. A null list, which EGL returns when a query fails, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
#endif

std::string Describe() {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString gives null when no context is current, and building a string from null is
        // undefined.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace

// Last step of both Headless versions. It owns the device, so a failure here also destroys the
// context. Both make OpenGL ES contexts, hence es_ is true without asking.
std::unique_ptr<Device> Device::OffscreenReady(std::unique_ptr<Device> d, std::string& error) {
    if (!d->MakeCurrent()) {
        error = "no OpenGL: the off-screen context cannot be made current";
        return nullptr;
    }
    d->es_ = true;
    d->description_ = Describe();
    return d;
}

#ifdef __EMSCRIPTEN__
// In the browser the off-screen context is a WebGL 2 context of the page's canvas: the renderer draws
// every frame into a framebuffer of its own, so the canvas's size and contents do not matter.
struct Device::Egl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    ~Egl() {
        if (context) emscripten_webgl_destroy_context(context);
    }
};

std::unique_ptr<Device> Device::Headless(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.preserveDrawingBuffer = true;
    std::unique_ptr<Device> d(new Device());
    d->egl_ = std::make_unique<Egl>();
    d->egl_->context = emscripten_webgl_create_context("#canvas", &attrs);
    // Failures come back as negative codes. The handle is reset after the message is built, so
    // that ~Egl does not try to destroy an error code.
    if (d->egl_->context <= 0) {
        error = "no WebGL 2 in this browser (error " + std::to_string(d->egl_->context) + ")";
        d->egl_->context = 0;
        return nullptr;
    }
    return OffscreenReady(std::move(d), error);
}
#else
struct Device::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // The context is released from the thread first, since EGL puts off destroying one that is
    // still current. The display goes last because the other calls need it.
    ~Egl() {
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
    }
};

std::unique_ptr<Device> Device::Headless(std::string& error) {
    // Must run before the first EGL or GL call, which would make libepoxy load the libraries.
    if (!LibraryPresent("libEGL.so.1") || !LibraryPresent("libGLESv2.so.2")) {
        error =
            "no OpenGL: libEGL.so.1 or libGLESv2.so.2 is not installed (Debian: libegl1, libgles2, "
            "libegl-mesa0, libgl1-mesa-dri)";
        return nullptr;
    }
    // Without a display this asks for client extensions, which tell whether the surfaceless
    // platform can be requested at all. An EGL without such a list returns null, and the check
    // below fails cleanly.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "no OpenGL: EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    std::unique_ptr<Device> d(new Device());
    d->egl_ = std::make_unique<Egl>();
    Egl& e = *d->egl_;
    e.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (e.display == EGL_NO_DISPLAY || !eglInitialize(e.display, &major, &minor)) {
        // A display that did not initialize is forgotten, so ~Egl makes no calls on it.
        e.display = EGL_NO_DISPLAY;
        error = "no OpenGL: the surfaceless EGL display does not start";
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound at that time, so this has to come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "no OpenGL: EGL offers no OpenGL ES";
        return nullptr;
    }
    // EGL_SURFACE_TYPE defaults to window support, which a surfaceless display may not offer; 0
    // accepts any configuration.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even with no match, so the count is checked too. A context without
    // a configuration will do instead, because drawing goes to framebuffers with formats of their
    // own.
    if (!eglChooseConfig(e.display, configAttribs, &config, 1, &count) || count < 1) {
        if (!HasExtension(eglQueryString(e.display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
            error = "no OpenGL: EGL has no configuration for OpenGL ES 3";
            return nullptr;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (e.context == EGL_NO_CONTEXT) {
        error = "no OpenGL: no OpenGL ES 3.0 context (EGL error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    return OffscreenReady(std::move(d), error);
}
#endif

std::unique_ptr<Device> Device::ForWindow(SDL_Window* window, bool vsync, std::string& error) {
    std::unique_ptr<Device> d(new Device());
    d->window_ = window;
    // OpenGL ES 3.0 first (what Android and the browser have), desktop GL 3.3 core where ES is missing.
    struct Profile {
        int mask, major, minor;
        bool es;
    } profiles[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
    std::string tried;
    for (const Profile& p : profiles) {
        // SDL reads these attributes when it creates the context, so they are set anew for each
        // attempt.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        d->sdlContext_ = SDL_GL_CreateContext(window);
        if (d->sdlContext_) {
            d->es_ = p.es;
            break;
        }
        // Collects the reason of each failed attempt, joined by "; ", so the final message
        // explains both.
        tried += std::string(tried.empty() ? "" : "; ") + SDL_GetError();
    }
    if (!d->sdlContext_) {
        error = "window: no OpenGL ES 3.0 or OpenGL 3.3 context: " + tried;
        return nullptr;
    }
    if (!d->MakeCurrent()) {
        error = std::string("window: the GL context cannot be made current: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this follows MakeCurrent. A driver that
    // refuses it does not stop the start.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    d->description_ = Describe();
    return d;
}

// Deletes only the SDL context; the window stays with the caller, and an off-screen context is
// released by ~Egl.
Device::~Device() {
    if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
}

bool Device::MakeCurrent() {
#ifdef __EMSCRIPTEN__
    if (egl_) return emscripten_webgl_make_context_current(egl_->context) == EMSCRIPTEN_RESULT_SUCCESS;
#else
    // No surface is attached, so there is no default framebuffer to draw into and a Target with
    // its own framebuffer is required.
    if (egl_) return eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context) == EGL_TRUE;
#endif
    return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdlContext_)) == 0;
}

void Device::Swap() {
    // Off-screen devices have no window, so this does nothing for them.
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace cc::gl
