/*
 * Keeps recipes by name and runs them through Build to make object trees in the current world,
 * which must exist by then. Instantiate builds a fresh tree on each call; Library builds one under
 * an inactive holder and returns it again while it lives. The references to holder and copies
 * empty when their objects die, which is what makes Library build again in a new world.
 */
#include "engine/core/Template.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <map>

namespace engine {
namespace {
struct Registry {
    std::map<std::string, TemplateRecipe, std::less<>> recipes;
    // Library copies live under one inactive holder in the persistent scene of the world that
    // built them; a new world builds its own.
    ObjectRef<GameObject> holder;
    std::map<std::string, ObjectRef<GameObject>, std::less<>> copies;
};
Registry& R() {
    static Registry registry;
    return registry;
}

GameObject& Build(const std::string& name, const TemplateRecipe& recipe, Transform* parent) {
    World& world = *World::Current();
    World::BuildScope scope(world);
    GameObject& root = GameObject::Create(name, parent);
    recipe(root);
    return root;
}
} // namespace

void Templates::Register(std::string name, TemplateRecipe recipe) {
    // Drops the cached copy, so the next Library call runs the new recipe; the erase comes before
    // name is moved from.
    R().copies.erase(name);
    R().recipes.insert_or_assign(std::move(name), std::move(recipe));
}

bool Templates::Has(std::string_view name) {
    return R().recipes.find(name) != R().recipes.end();
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : R().recipes) {
        out.push_back(name);
    }
    return out;
}

void Templates::Clear() {
    R().recipes.clear();
    R().copies.clear();
}

GameObject& Templates::Instantiate(std::string_view name, Transform* parent) {
    auto it = R().recipes.find(name);
    ENGINE_ASSERT(it != R().recipes.end(), "no template of that name: register it before use");
    return Build(it->first, it->second, parent);
}

GameObject* Templates::Library(std::string_view name) {
    Registry& r = R();
    auto recipe = r.recipes.find(name);
    if (recipe == r.recipes.end()) {
        return nullptr;
    }
    if (auto copy = r.copies.find(name); copy != r.copies.end() && copy->second) {
        return copy->second.Get();
    }
    World& world = *World::Current();
    if (!r.holder) {
        Scene& previous = world.ActiveScene();
        GameObject& holder = GameObject::Create("TemplateLibrary");
        // Switched off before anything is built under it: objects made below inherit the inactive
        // state, so OnAttach neither wakes nor queues their components.
        holder.SetActive(false);
        world.DontDestroyOnLoad(holder);
        world.SetActiveScene(previous);
        r.holder = holder;
    }
    GameObject& copy = Build(recipe->first, recipe->second, &r.holder->GetTransform());
    r.copies.insert_or_assign(recipe->first, ObjectRef<GameObject>(copy));
    return &copy;
}

} // namespace engine
