#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class RenderSettings;

// The render components that are enabled and active right now, in the order they were
// enabled. Each component adds itself in OnEnable and leaves in OnDisable (and when freed), so
// the renderer never walks the scene tree to find them.
class RenderWorld {
public:
    static std::vector<Renderer*>& Renderers();
    static std::vector<Camera*>& Cameras();
    static std::vector<Light*>& Lights();
    static std::vector<ParticleSystem*>& Particles();
    static std::vector<RenderSettings*>& Settings();

    // Increases whenever a renderer joins or leaves, so cached batches know to rebuild.
    static unsigned long RendererGeneration();

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
        Touch();
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
        Touch();
    }

private:
    static void Touch();
};

}  // namespace engine
