# Physics: Bullet (rigid bodies, colliders, the raycast vehicle) for the engine's physics folder
# and the vehicle add-on.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(zelvora_engine PUBLIC PkgConfig::BULLET)
