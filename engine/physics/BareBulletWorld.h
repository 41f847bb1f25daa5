#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

// Plain Bullet with nothing of the engine around it: static boxes and triangle meshes and one
// raycast vehicle with its gas held, stepped as the engine steps (0.02 s in two internal
// steps). Benchmarks run it beside the engine on the same scenery, to show what the engine's
// own work costs on top of the physics it drives.
class BareBulletWorld {
public:
    struct Box {
        Vec3 center{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    };
    struct TriangleMesh {
        std::vector<Vec3> corners;  // three a triangle, in world units about `position`
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
    };

    // A 1,200 kg car with four wheels at `carPosition`, on the given scenery.
    BareBulletWorld(const std::vector<Box>& boxes, const std::vector<TriangleMesh>& meshes, Vec3 carPosition,
                    Quat carRotation);
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // One fixed step of 0.02 s.
    void Step();
    // Where the car's chassis is.
    Vec3 CarPosition() const;

private:
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
};

}  // namespace engine
