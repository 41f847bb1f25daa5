/*
 * Keeps enabled cameras in RenderWorld's list, picks from it the one that fills the screen, and
 * builds view and projection matrices from the object's transform and the camera's fields.
 * OnEnable and OnDisable put the camera in and take it out, and listed_ tells the destructor
 * whether an entry is still there that would be left dangling.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("renderToTexture", &Camera::renderToTexture);
}

Camera::~Camera() {
    if (listed_) RenderWorld::Remove(RenderWorld::Cameras(), this);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : RenderWorld::Cameras()) {
        if (camera->renderToTexture) continue;
        // The strict comparison lets the earlier camera win a tie: depths 0, 2, 2 give the second
        // camera.
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

Mat4 Camera::ViewMatrix() const {
    // Only position and rotation are used, so scaling the object does not distort the view.
    const Transform& t = transform();
    Mat4 rigid = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The world is left-handed (z forward); flipping z gives OpenGL's view space.
    return glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(rigid);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float nearPlane = nearClipPlane > 0.001f ? nearClipPlane : 0.001f;
    // A far plane that is not beyond the near one would give a degenerate depth range: near 0.3
    // with far 0.2 becomes 0.3 to 1.3.
    float farPlane = farClipPlane > nearPlane + 0.001f ? farClipPlane : nearPlane + 1;
    if (!(aspect > 0)) aspect = 1;
    if (orthographic) {
        float h = orthographicSize > 0 ? orthographicSize : 1;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    float fov = fieldOfView > 1 && fieldOfView < 179 ? fieldOfView : 60;
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

void Camera::OnEnable() {
    RenderWorld::Add(RenderWorld::Cameras(), this);
    listed_ = true;
}

void Camera::OnDisable() {
    RenderWorld::Remove(RenderWorld::Cameras(), this);
    listed_ = false;
}

}  // namespace engine
