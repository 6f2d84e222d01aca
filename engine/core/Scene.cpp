/*
 * Turns a scene's root transforms into their game objects, in root order, as a new vector per
 * call.
 */
#include "engine/core/Scene.h"

#include "engine/core/Transform.h"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (Transform* t : _roots) {
        out.push_back(&t->GetGameObject());
    }
    return out;
}

} // namespace engine
