#pragma once
// Templates: named recipes that build an object tree (what a designer would call a prefab).
//
//     Templates::Register("Tree/Apple", [](GameObject& root) {
//         root.AddComponent<Trees>();
//         GameObject::Create("Crown", &root.GetTransform()) ...;
//     });
//     GameObject& tree = Templates::Instantiate("Tree/Apple", &field.GetTransform());
//
// Instantiate makes the root under `parent` (keeping the recipe's local placement) and runs the
// recipe inside a build scope, so every Awake of the new tree runs after the whole tree exists.
// The library keeps one built copy of each template, inactive (its components never wake), for
// code that needs to read a template without making one: Templates::Library("Tree/Apple").
//
// Templates DOES NOT clone objects: every instance is built afresh by its recipe.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

using TemplateRecipe = std::function<void(GameObject& root)>;

class Templates {
public:
    // Registers or replaces a recipe. The root arrives named after the template and active; the
    // recipe may rename it or switch it off.
    static void Register(std::string name, TemplateRecipe recipe);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    static void Clear(); // forgets every recipe (library copies die with their world)

    // Builds a new copy under `parent` (nullptr: at the root of the active scene). An unknown
    // name is a programmer's error.
    static GameObject& Instantiate(std::string_view name, Transform* parent = nullptr);
    // The library copy, built on first use in the current world; nullptr for an unknown name.
    static GameObject* Library(std::string_view name);
};

} // namespace engine
