#pragma once
// SceneObjectUtility: makes scene objects from templates (named recipes, see
// engine/core/Template.h). The copy is built under the parent, or at the root of the active
// scene when there is none, with the template's local placement relative to that parent.
//
// A template name that is not registered is a programmer's error (the engine stops with a hint).
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <string_view>

namespace Corvane::Utilities {

class SceneObjectUtility {
public:
    // A new copy of the template's object tree.
    static engine::GameObject& InstantiateTemplate(std::string_view templateName, engine::Transform* parent);

    // The same for a template that stands for a component: the copy's T, or nullptr when the
    // copy's root carries no T (the copy is still made).
    template <class T>
    static T* InstantiateTemplate(std::string_view templateName, engine::Transform* parent) {
        return InstantiateTemplate(templateName, parent).template GetComponent<T>();
    }
};

} // namespace Corvane::Utilities
