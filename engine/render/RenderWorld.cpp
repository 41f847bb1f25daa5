/*
 * Holds one process-wide list per kind of render component, plus a counter that lets callers spot
 * a change without comparing lists.
 */
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {
unsigned long generation = 0;
}

std::vector<Renderer*>& RenderWorld::Renderers() {
    // Built on first call, so it exists however early a component registers.
    static std::vector<Renderer*> list;
    return list;
}
std::vector<Camera*>& RenderWorld::Cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<Light*>& RenderWorld::Lights() {
    static std::vector<Light*> list;
    return list;
}
std::vector<ParticleSystem*>& RenderWorld::Particles() {
    static std::vector<ParticleSystem*> list;
    return list;
}
std::vector<RenderSettings*>& RenderWorld::Settings() {
    static std::vector<RenderSettings*> list;
    return list;
}

unsigned long RenderWorld::RendererGeneration() { return generation; }
// Add and Remove call this for whichever list they change.
void RenderWorld::Touch() { ++generation; }

}  // namespace engine
