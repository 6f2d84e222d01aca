/*
 * Gives each Object a slot in a process-wide table and turns an ObjectId back into a pointer. The
 * constructor takes a slot, the destructor gives it up under a new generation, and Find answers
 * for ids whose generation still matches. Destroy and DestroyImmediate only choose when DestroyNow
 * runs.
 */
#include "engine/core/Object.h"

#include "engine/base/Assert.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 is never used
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};
Table& Objects() {
    static Table table;
    return table;
}
} // namespace

Object::Object(std::string name) : _name(std::move(name)) {
    Table& t = Objects();
    std::uint32_t index;
    // The slot freed last is reused first; the table grows when none is free.
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = Objects();
    Slot& slot = t.slots[_id.index];
    slot.object = nullptr;
    // When the object in slot 5, generation 3, dies, the slot goes to 4, so a held {5, 3} no
    // longer matches even after the slot is reused.
    ++slot.generation;
    t.free.push_back(_id.index);
    --t.live;
}

Object* Object::Find(ObjectId id) {
    const Table& t = Objects();
    if (id.index == 0 || id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Objects().live;
}

void Object::Destroy(Object* object) {
    if (!object || object->_beingDestroyed) {
        return;
    }
    World* world = World::Current();
    if (world && world->InFrame()) {
        world->QueueDestroy(object);
    } else {
        object->DestroyNow();
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->_beingDestroyed) {
        return;
    }
    object->DestroyNow();
}

} // namespace engine
