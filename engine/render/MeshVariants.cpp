/*
 * Stores variants in a vector where an id is the position plus one, leaving 0 to mean none.
 * Registering a known name overwrites its slot under the same id, and changes bump a counter for
 * readers that cache.
 */
#include "engine/render/MeshVariants.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Registrations {
    std::vector<MeshVariant> byId; // id - 1
    unsigned generation = 1;
};

Registrations& R() {
    static Registrations registrations;
    return registrations;
}

} // namespace

int MeshVariants::Register(MeshVariant variant) {
    Registrations& r = R();
    ++r.generation;
    if (const int id = IdOf(variant.name); id != 0) {
        r.byId[static_cast<std::size_t>(id - 1)] = std::move(variant);
        return id;
    }
    r.byId.push_back(std::move(variant));
    return static_cast<int>(r.byId.size());
}

const MeshVariant* MeshVariants::Find(int id) {
    const Registrations& r = R();
    // The pointer leads into the vector, so a later Register that grows it, or Clear, invalidates
    // it.
    return id >= 1 && static_cast<std::size_t>(id) <= r.byId.size()
               ? &r.byId[static_cast<std::size_t>(id - 1)]
               : nullptr;
}

int MeshVariants::IdOf(std::string_view name) {
    const Registrations& r = R();
    for (std::size_t i = 0; i < r.byId.size(); ++i) {
        if (r.byId[i].name == name) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

void MeshVariants::Clear() {
    R().byId.clear();
    // Rises instead of restarting, so a reader from before the clear sees a change.
    ++R().generation;
}

unsigned MeshVariants::Generation() {
    return R().generation;
}

} // namespace engine
