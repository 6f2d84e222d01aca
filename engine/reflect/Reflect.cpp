/*
 * Keeps the process-wide table of type records and answers lookups by C++ type, by full name and
 * by field name. Obtain adds a record to both indexes, and the TypeInfo methods follow base links
 * through the same table, one type at a time.
 */
#include "engine/reflect/Reflect.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <unordered_map>

namespace engine::reflect {
namespace {

// byType owns the records and byName only points at them, so an entry must never leave byType
// alone. std::less<> lets byName be searched with a string_view without making a string.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

const TypeInfo* Find(std::type_index type) {
    const auto& byType = TheRegistry().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second.get();
}

const TypeInfo* FindByName(std::string_view fullName) {
    const auto& byName = TheRegistry().byName;
    auto it = byName.find(fullName);
    return it == byName.end() ? nullptr : it->second;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // __cxa_demangle allocates its result with malloc, so it is freed here after the copy; free
    // accepts the null of a failed call.
    std::free(readable);
    return name;
}

namespace detail {

TypeInfo& Obtain(std::type_index type, std::string_view fullName) {
    Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    if (it != registry.byType.end()) {
        ENGINE_ASSERT(it->second->FullName() == fullName, "a type registered again under another name");
        return *it->second;
    }
    ENGINE_ASSERT(!registry.byName.contains(fullName), "two types registered under the same full name");
    auto info = std::make_unique<TypeInfo>(std::string(fullName), type);
    // The reference stays valid after the move below, which hands over the pointer and leaves the
    // record where it is.
    TypeInfo& ref = *info;
    registry.byName.emplace(ref.FullName(), &ref);
    registry.byType.emplace(type, std::move(info));
    return ref;
}

} // namespace detail

const TypeInfo* TypeInfo::Base() const {
    // Looked up on each call, so a base may register after its derived type.
    return _base == typeid(void) ? nullptr : Find(_base);
}

const FieldInfo* TypeInfo::FindDeclaredField(std::string_view name) const {
    for (const auto& field : _fields) {
        if (field->Name() == name) {
            return field.get();
        }
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* type = this; type; type = type->Base()) {
        if (const FieldInfo* field = type->FindDeclaredField(name)) {
            return field;
        }
    }
    return nullptr;
}

const void* TypeInfo::PartOf(const void* object, const TypeInfo& ancestor) const {
    const TypeInfo* type = this;
    while (type && type != &ancestor) {
        const TypeInfo* base = type->Base();
        // Each step shifts the pointer to the next base part, which may sit at another address. A
        // missing base ends the walk with nullptr.
        object = base ? type->_toBase(object) : nullptr;
        type = base;
    }
    return type ? object : nullptr;
}

} // namespace engine::reflect
