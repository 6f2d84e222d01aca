#pragma once
// EnabledRegistry<T>: the components of one kind that are enabled on active objects, kept up to
// date by the components themselves (they add themselves in OnEnable and leave in OnDisable), so
// the renderer and Camera::Main read a short list a frame instead of searching the world.
//
//     void Light::OnEnable() { EnabledRegistry<Light>::Add(*this, _registrySlot); }
//     for (const auto& entry : EnabledRegistry<Light>::Entries()) { ... entry.item ... }
//
// Each entry remembers the world that was current when it was added (objects are enabled by the
// world that owns them), so a reader takes the entries of its own world. Order: the order of
// enabling, except that removing an entry moves the last one into its place.
//
// EnabledRegistry DOES NOT filter what is being destroyed (a component stays listed until its
// OnDisable, which may come at the end of the frame): readers check IsBeingDestroyed.
// Main-thread only, like the components.
#include "engine/core/World.h"

#include <cstddef>
#include <vector>

namespace engine {

template <class T> class EnabledRegistry {
public:
    struct Entry {
        T* item;
        const World* world;
    };
    static constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);

    // `slot` is the component's own record of where it is listed (NOT_LISTED when it is not).
    static void Add(T& item, std::size_t& slot) {
        if (slot != NOT_LISTED) {
            return;
        }
        slot = List().size();
        List().push_back({&item, World::Current()});
        Slots().push_back(&slot);
    }
    static void Remove(std::size_t& slot) {
        if (slot == NOT_LISTED) {
            return;
        }
        auto& list = List();
        auto& slots = Slots();
        const std::size_t last = list.size() - 1;
        if (slot != last) {
            list[slot] = list[last];
            slots[slot] = slots[last];
            *slots[slot] = slot;
        }
        list.pop_back();
        slots.pop_back();
        slot = NOT_LISTED;
    }
    static const std::vector<Entry>& Entries() { return List(); }

private:
    static std::vector<Entry>& List() {
        static std::vector<Entry> list;
        return list;
    }
    static std::vector<std::size_t*>& Slots() {
        static std::vector<std::size_t*> slots;
        return slots;
    }
};

} // namespace engine
