// The post-processing half of the renderer: the world's picture and depth, once drawn, pass
// through the scene's volume: ambient occlusion from the depth around each pixel, then colour
// grading by the volume's lookup table.
#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "render/Camera.h"
#include "render/PostProcessVolume.h"
#include "render/gl/RendererImpl.h"

namespace platform {
namespace {

// Passing nullptr reserves storage and leaves the contents undefined until the blit in
// PresentPostProcessed fills it. The new texture stays bound to the active unit, and the caller
// owns its name.
GLuint ScreenTexture(GLint format, GLenum layout, GLenum type, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Zero intensity counts as off, so such a volume costs no depth copy and, without grading, no post
// pass.
bool Occludes(const AmbientOcclusionSettings& ao) {
    return ao.enabled && ao.intensity > 0;
}

bool Grades(const ColorGradingSettings& grading) {
    return grading.enabled && !grading.lookupTable.path.empty();
}

}  // namespace

// RebuildDrawList leaves `volume` null when it finds none. The settings are read anew on each
// call, so switching an effect needs no new draw list.
bool Renderer::Impl::PostProcessing() const {
    return volume && (Occludes(volume->ambientOcclusion) || Grades(volume->colorGrading));
}

// Needs the world already drawn into sceneTarget, and both `volume` and `camera` set; Draw sees to
// this by taking this path only when it has a camera and PostProcessing() holds.
void Renderer::Impl::PresentPostProcessed(GLuint target, int width, int height) {
    const int w = sceneTarget->width(), h = sceneTarget->height();
    if (w != postWidth || h != postHeight) {
        if (!postFbo) glGenFramebuffers(1, &postFbo);
        if (postColor) glDeleteTextures(1, &postColor);
        if (postDepth) glDeleteTextures(1, &postDepth);
        // GL blits depth only between equal depth formats, so the 24-bit format of postDepth has
        // to agree with the depth buffer of sceneTarget.
        postColor = ScreenTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        postDepth = ScreenTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, postFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postColor, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, postDepth, 0);
        postWidth = w;
        postHeight = h;
    }
    // Resolved (when multisampled) into the textures at the world's own size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget->id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postFbo);
    // The depth only when the occlusion reads it.
    const GLbitfield copied =
        GL_COLOR_BUFFER_BIT | (Occludes(volume->ambientOcclusion) ? GL_DEPTH_BUFFER_BIT : 0);
    // GL_NEAREST is the one filter GL allows for depth, and resolving a multisampled source needs
    // rectangles of equal size. Any scaling is therefore left to the draw below.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, copied, GL_NEAREST);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(postProgram);
    const AmbientOcclusionSettings& ao = volume->ambientOcclusion;
    const ColorGradingSettings& grading = volume->colorGrading;
    glUniform1f(glGetUniformLocation(postProgram, "uOcclusion"), Occludes(ao) ? ao.intensity : 0.0f);
    glUniform1i(glGetUniformLocation(postProgram, "uGrade"), Grades(grading) ? 1 : 0);
    glUniform1f(glGetUniformLocation(postProgram, "uNear"), camera->nearClipPlane);
    glUniform1f(glGetUniformLocation(postProgram, "uFar"), camera->farClipPlane);
    // Half the vertical angle as a slope: a field of view of 60 degrees gives tan(30°), about
    // 0.577.
    glUniform1f(glGetUniformLocation(postProgram, "uTanHalfFov"),
                std::tan(glm::radians(camera->fieldOfView) / 2));
    glUniform1f(glGetUniformLocation(postProgram, "uAspect"), static_cast<float>(w) / static_cast<float>(h));
    glUniform1i(glGetUniformLocation(postProgram, "uColor"), 0);
    glUniform1i(glGetUniformLocation(postProgram, "uDepth"), 1);
    glUniform1i(glGetUniformLocation(postProgram, "uLut"), 2);
    // Texture() may load and bind a picture on the active unit, so unit 2 is chosen before the
    // call. Unit 0 comes last because the filter calls below act on whatever is bound there, which
    // must be postColor.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, Grades(grading) ? Texture(grading.lookupTable.path) : white);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, postDepth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, postColor);
    // Scaled up to the target as it is drawn, like the plain blit.
    const GLint filter = w == width && h == height ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // postVao has no attributes, but a core context refuses to draw without a vertex array bound.
    // The vertex shader has to make the three corners itself.
    glBindVertexArray(postVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace platform
