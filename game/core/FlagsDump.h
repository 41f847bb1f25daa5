#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

class Manager;

// Returns every Manager field by its name, as the state dump shows it.
engine::Json DescribeFlags(const Manager& flags);

// Adds the "flags" entry to the state dump; calling it again replaces the entry.
void InstallCoreDumpSections();

}  // namespace game
