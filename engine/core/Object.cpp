/*
 * Keeps the slot table that turns ids into object pointers, and makes type names readable. An
 * object takes a slot in its constructor and gives it back in its destructor, which raises the
 * slot's generation so that earlier ids stop matching. The table has no lock, so callers on
 * several threads must synchronise among themselves.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
    Table& table = GetTable();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        // The slot freed last is reused first. If slot 3 was freed at generation 1, the new id is
        // {3, 2}, and {3, 1} looks up to nullptr.
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = object;
    ++table.live;
    return {index, table.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& table = GetTable();
    if (id.index == 0 || id.index >= table.slots.size()) return;
    Slot& slot = table.slots[id.index];
    // A repeated call with the same id stops here; otherwise the slot would enter the free list
    // twice and two objects would share it.
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(id.index);
    --table.live;
}

Object* ObjectTable::Lookup(ObjectId id) {
    Table& table = GetTable();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectTable::LiveCount() { return GetTable().live; }

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Keep the last component of a qualified name: "engine::Text" reads as "Text".
    if (name.find('<') == std::string::npos) {
        // Template names are left whole, since their last "::" may lie inside the arguments:
        // a::Box<b::Item> would become "Item>".
        std::size_t colon = name.rfind("::");
        if (colon != std::string::npos) name = name.substr(colon + 2);
    }
    return name;
}

Object::Object() : id_(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Unregister(id_); }

}  // namespace engine
