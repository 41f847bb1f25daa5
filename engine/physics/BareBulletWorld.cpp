/*
 * Builds a Bullet world of static scenery and one raycast vehicle, then drives it at constant
 * engine force. The constructor adds boxes, then meshes, then the car; each Step applies the force
 * and advances the world twice. Bullet keeps raw pointers to shapes, triangles and bodies, so the
 * nested struct owns them all, and the destructor detaches them from the world before they are
 * freed.
 */
#include "engine/physics/BareBulletWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Bullet takes w last, while Quat lists it first in its braces.
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

// Declaration order matters: the world points at the four members above it, and the vehicle at the
// chassis and the raycaster. Destruction in reverse order frees each user before what it uses.
struct BareBulletWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btTriangleMesh>> triangles;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(pose);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
        // Scenery is in group 1 and meets only group 2, the car's, so static objects are never
        // paired with each other.
        world.addCollisionObject(object.get(), 1, 2);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }

    void AddCar(const btTransform& pose) {
        auto body = std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f));
        auto compound = std::make_unique<btCompoundShape>();
        // The box is raised by its half height, so it spans 0 to 0.6 above the body's origin. This
        // puts the centre of mass at the box's underside, which makes the car harder to tip over.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), body.get());
        btVector3 inertia;
        compound->calculateLocalInertia(1200, inertia);
        chassis = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1200, nullptr, compound.get(), inertia));
        chassis->setWorldTransform(pose);
        // Keeps Bullet from putting the car to sleep when it is slow or at rest.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get(), 2, 1 | 2);
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        // Each row is a wheel's x and z. The pair at z = 1.3 comes first, so `i < 2` marks the
        // front wheels and indices 2 and 3 are the rear ones that Step drives.
        const float at[4][2] = {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            vehicle->addWheel(btVector3(at[i][0], 0.35f, at[i][1]), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f,
                              tuning, i < 2);
        }
        world.addAction(vehicle.get());
        // The compound holds only a raw pointer to the box, so both have to be kept alive.
        shapes.push_back(std::move(body));
        shapes.push_back(std::move(compound));
    }
};

BareBulletWorld::BareBulletWorld(const std::vector<Box>& boxes, const std::vector<TriangleMesh>& meshes,
                                 Vec3 carPosition, Quat carRotation)
    : bullet_(std::make_unique<Bullet>()) {
    btDiscreteDynamicsWorld& world = bullet_->world;
    world.setGravity(btVector3(0, -9.81f, 0));
    // With random ordering off, constraints are solved in a fixed order, which helps runs to
    // repeat.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Bounding boxes are then refreshed only for active objects, so the sleeping scenery adds no
    // such work to a step.
    world.setForceUpdateAllAabbs(false);
    for (const Box& box : boxes) {
        bullet_->AddStatic(std::make_unique<btBoxShape>(ToBt(box.halfExtents)), btTransform(ToBt(box.rotation), ToBt(box.center)));
    }
    for (const TriangleMesh& mesh : meshes) {
        if (mesh.corners.size() < 3) continue;
        auto triangles = std::make_unique<btTriangleMesh>();
        // Corners left over after the last full triangle are dropped: 7 corners give 2 triangles.
        for (std::size_t i = 0; i + 2 < mesh.corners.size(); i += 3) {
            triangles->addTriangle(ToBt(mesh.corners[i]), ToBt(mesh.corners[i + 1]), ToBt(mesh.corners[i + 2]), false);
        }
        bullet_->AddStatic(std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true),
                           btTransform(ToBt(mesh.rotation), ToBt(mesh.position)));
        // The shape reads this mesh in place and does not copy it, so the mesh has to outlive the
        // shape.
        bullet_->triangles.push_back(std::move(triangles));
    }
    bullet_->AddCar(btTransform(ToBt(carRotation), ToBt(carPosition)));
}

BareBulletWorld::~BareBulletWorld() {
    bullet_->world.removeAction(bullet_->vehicle.get());
    bullet_->world.removeRigidBody(bullet_->chassis.get());
    for (auto& object : bullet_->objects) bullet_->world.removeCollisionObject(object.get());
    // The shapes go before the triangles they are made of.
    bullet_->objects.clear();
    bullet_->shapes.clear();
}

void BareBulletWorld::Step() {
    for (int wheel = 2; wheel < 4; ++wheel) bullet_->vehicle->applyEngineForce(1500, wheel);
    // Zero substeps makes Bullet advance by exactly the time given, instead of saving it up for
    // its own fixed step. Two calls of 0.01 make the 0.02 s.
    bullet_->world.stepSimulation(0.01f, 0);
    bullet_->world.stepSimulation(0.01f, 0);
}

Vec3 BareBulletWorld::CarPosition() const {
    // The chassis has no motion state, so its pose is read straight from the body.
    const btVector3& at = bullet_->chassis->getWorldTransform().getOrigin();
    return {at.x(), at.y(), at.z()};
}

}  // namespace engine
