/*
 * Opens an OpenGL 3.3 core context on a surfaceless EGL display, and closes it again. Creation
 * fills the object step by step, so when a later step fails the destructor releases just what was
 * reached.
 */
#include "render/gl/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace platform {

OffscreenContext::~OffscreenContext() {
    // The display is stored only once initialised, so a null one means there is nothing to undo.
    if (!display_) return;
    const auto display = static_cast<EGLDisplay>(display_);
    // The context is released from the thread first; EGL puts off destroying one that is still
    // current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    eglTerminate(display);
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& why) {
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        why = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> out(new OffscreenContext());
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        why = "the surfaceless EGL display did not initialise";
        return nullptr;
    }
    // From here on, an early return ends the display through the destructor.
    out->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "EGL cannot bind the OpenGL API";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Without a matching config the context is asked for with none, which EGL allows where it
    // supports contexts without a config; if not, creation fails below.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0)
        config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        why = "EGL gave no OpenGL 3.3 core context";
        return nullptr;
    }
    out->context_ = context;
    // No surface is bound, so there is no default framebuffer to draw into; a framebuffer object
    // has to be bound first.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        why = "the surfaceless OpenGL context could not be made current";
        return nullptr;
    }
    return out;
}

void OffscreenContext::MakeCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
}

std::string OffscreenContext::Description() const {
    const auto text = [](GLenum name) {
        // glGetString gives null when no context is current, and a std::string must not be built
        // from that.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace platform
