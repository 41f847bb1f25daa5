/*
 * Sets up a GL context that is bound without a window or surface, on an EGL display that all
 * instances share. The constructor starts the display if need be, then tries desktop GL and after
 * it GLES, keeping the first context that can be made current. Width and height are only stored
 * and reported back; no drawing buffer is made from them. Destruction gives up the context but
 * leaves the display running for the next instance.
 */
#include "engine/render/gl/EglSurface.h"

#include <epoxy/egl.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// eglGetError also resets the stored code, so this must run before another EGL call replaces the
// reason.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

EglSurface::EglSurface(int width, int height) : width_(width), height_(height) {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        throw std::runtime_error("EGL has no surfaceless platform (install Mesa's EGL: libegl-mesa0, libgl1-mesa-dri)");
    }
    // The display is started once and kept for the process: terminating it unloads the
    // driver, and starting it again for every offscreen run (tests make many) costs time.
    static EGLDisplay shared = EGL_NO_DISPLAY;
    if (shared == EGL_NO_DISPLAY) {
        EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) throw std::runtime_error(EglError("no surfaceless EGL display"));
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) throw std::runtime_error(EglError("EGL does not start"));
        // Stored only after eglInitialize succeeds, so a failed start is tried again by the next
        // instance.
        shared = display;
    }
    EGLDisplay display = shared;
    display_ = display;

    struct Attempt {
        EGLenum api;
        EGLint renderable;
        EGLint attributes[8];
        bool gles;
    };
    const Attempt attempts[] = {
        {EGL_OPENGL_API, EGL_OPENGL_BIT,
         {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE},
         false},
        {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE}, true},
    };
    for (const Attempt& attempt : attempts) {
        // eglCreateContext makes a context for the API bound here, so the bind has to come first
        // in each attempt.
        if (!eglBindAPI(attempt.api)) continue;
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, attempt.renderable,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        eglChooseConfig(display, configAttributes, &config, 1, &count);
        EGLContext context =
            eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attempt.attributes);
        if (context == EGL_NO_CONTEXT) continue;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            // context_ is not set yet and a throwing constructor runs no destructor, so a context
            // that cannot be bound is destroyed here.
            eglDestroyContext(display, context);
            continue;
        }
        context_ = context;
        gles_ = attempt.gles;
        return;
    }
    throw std::runtime_error(EglError("no OpenGL 3.3 or GLES 3 context offscreen"));
}

EglSurface::~EglSurface() {
    RunReleaseHook();
    if (!display_) return;
    // EGL puts off destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
}

void EglSurface::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

void EglSurface::DrawableSize(int& width, int& height) const {
    width = width_;
    height = height_;
}

}  // namespace engine
