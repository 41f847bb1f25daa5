#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of the services module: ads facade and triggers, preferences
// owner, push messages, consent and privacy.
void RegisterServicesTypes(engine::TypeRegistry& registry);

}  // namespace game
