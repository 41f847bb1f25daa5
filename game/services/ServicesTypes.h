#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of the services module (ads facade, preferences owner).
void RegisterServicesTypes(engine::TypeRegistry& registry);

}  // namespace game
