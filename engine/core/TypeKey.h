#pragma once
// A stable identity for a C++ type without RTTI lookups: the address of a per-type static.
#include <typeinfo>

namespace engine {

struct TypeKey {
    const void* id = nullptr;
    const char* name = ""; // implementation-defined (mangled) name, for messages only
    friend bool operator==(TypeKey a, TypeKey b) { return a.id == b.id; }
};

template <class T> TypeKey TypeKeyOf() {
    static const char tag = 0;
    return {&tag, typeid(T).name()};
}

} // namespace engine
