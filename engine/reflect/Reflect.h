#pragma once
// Reflect: a registry of the fields of C++ types, so that tools and the studio framework can
// read and write a field of an object by its name.
//
//     class Crate : public Box {
//     public:
//         static void Reflect() { // inside the class, where its private fields are in reach
//             engine::reflect::Register<Crate>("Storage::Crate").Base<Box>().Field("_weight",
//             &Crate::_weight);
//         }
//     private:
//         float _weight = 2.0f;
//     };
//
//     Crate::Reflect(); // once, before the first lookup (registering twice is harmless)
//     ObjectView view = ObjectView::Of(&crate);       // the runtime type of a polymorphic object
//     const FieldInfo* f = view.Type()->FindField("_weight"); // this type, then its bases
//     float w = std::any_cast<float>(view.GetValue(*f));
//
// Reflect DOES: register a type under its full name with its base type and its instance fields;
//   find a field in a type and then in each base up the chain; read a field as std::any and
//   write one from std::any; adjust the object pointer from a type to its base part, so that a
//   base that sits at an offset inside the derived object is read correctly.
// Reflect DOES NOT: discover fields by itself (C++ has none of that); know a type that has not
//   registered (a derived class must register too, even without fields of its own, for its base
//   fields to be found from it); convert values: a write must carry exactly the field's type, or
//   it throws std::bad_any_cast and leaves the field as it was. Main thread only.
#include "engine/base/Assert.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine::reflect {

class TypeInfo;

// One registered instance field.
class FieldInfo {
public:
    using Getter = std::function<std::any(const void* object)>;
    using Setter = std::function<void(void* object, const std::any& value)>;

    FieldInfo(std::string name, const TypeInfo& declaringType, std::type_index valueType, Getter get,
              Setter set)
        : _name(std::move(name)), _declaringType(&declaringType), _valueType(valueType), _get(std::move(get)),
          _set(std::move(set)) {}

    const std::string& Name() const { return _name; }
    const TypeInfo& DeclaringType() const { return *_declaringType; }
    std::type_index ValueType() const { return _valueType; }

    // `object` points at the declaring type's part of an object (ObjectView finds it for you).
    std::any GetValue(const void* object) const { return _get(object); }
    // Throws std::bad_any_cast when `value` does not hold exactly ValueType().
    void SetValue(void* object, const std::any& value) const { _set(object, value); }

private:
    std::string _name;
    const TypeInfo* _declaringType;
    std::type_index _valueType;
    Getter _get;
    Setter _set;
};

// One registered type. Records live in the registry for the rest of the process, so pointers to
// them and to their fields stay valid.
class TypeInfo {
public:
    TypeInfo(std::string fullName, std::type_index cppType)
        : _fullName(std::move(fullName)), _cppType(cppType) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& FullName() const { return _fullName; }
    std::type_index CppType() const { return _cppType; }
    // The registered base type; nullptr when there is none or it has not registered (yet).
    const TypeInfo* Base() const;

    // A field declared by this type itself, or nullptr.
    const FieldInfo* FindDeclaredField(std::string_view name) const;
    // The first field of that name in this type, then in each base in turn; nullptr if none.
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<std::unique_ptr<FieldInfo>>& DeclaredFields() const { return _fields; }

    // `object` points at this type's part of an object; returns the part of type `ancestor`
    // (this type itself or one of its registered bases), or nullptr if it is neither.
    const void* PartOf(const void* object, const TypeInfo& ancestor) const;

    // --- used by TypeBuilder
    void AddField(std::unique_ptr<FieldInfo> field) { _fields.push_back(std::move(field)); }
    void SetBase(std::type_index base, std::function<const void*(const void*)> toBase) {
        _base = base;
        _toBase = std::move(toBase);
    }

private:
    std::string _fullName;
    std::type_index _cppType;
    std::type_index _base = typeid(void); // void: no base
    std::function<const void*(const void*)> _toBase;
    std::vector<std::unique_ptr<FieldInfo>> _fields;
};

// --- the registry
// The record of a C++ type, or nullptr when it has not registered.
const TypeInfo* Find(std::type_index type);
// The record registered under a full name, or nullptr.
const TypeInfo* FindByName(std::string_view fullName);
template <class T> const TypeInfo* TypeOf() {
    return Find(typeid(T));
}
// The readable C++ name of a type ("Storage::Crate"), for messages about unregistered types.
std::string DemangledName(const std::type_info& type);
// The registered full name of T, else its demangled C++ name.
template <class T> std::string FullNameOf() {
    const TypeInfo* info = TypeOf<T>();
    return info ? info->FullName() : DemangledName(typeid(T));
}

namespace detail {
// Makes the record of `type`, or returns the existing one (whose name must then match).
TypeInfo& Obtain(std::type_index type, std::string_view fullName);
} // namespace detail

// Fills in a type's record; made by Register<T>.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // The direct base class whose fields a lookup visits next.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() takes a base class of T");
        _info.SetBase(typeid(B), [](const void* object) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(object));
        });
        return *this;
    }

    // An instance field; a field of that name registered earlier is kept as it was.
    template <class V> TypeBuilder& Field(std::string name, V T::*member) {
        static_assert(!std::is_const_v<V>, "a reflected field must be writable");
        static_assert(std::is_copy_constructible_v<V>, "a reflected field is read as a copy");
        if (_info.FindDeclaredField(name)) {
            return *this;
        }
        auto get = [member](const void* object) -> std::any {
            return static_cast<const T*>(object)->*member;
        };
        auto set = [member](void* object, const std::any& value) {
            static_cast<T*>(object)->*member = std::any_cast<const V&>(value);
        };
        _info.AddField(std::make_unique<FieldInfo>(std::move(name), _info, typeid(V), get, set));
        return *this;
    }

    const TypeInfo& Info() const { return _info; }

private:
    TypeInfo& _info;
};

// Registers T under `fullName` (or returns the builder of its existing record).
template <class T> TypeBuilder<T> Register(std::string_view fullName) {
    static_assert(std::is_class_v<T>, "only classes have fields");
    return TypeBuilder<T>(detail::Obtain(typeid(T), fullName));
}

// An object seen through its runtime type: the pointer to the whole (most-derived) object and
// that type's record.
class ObjectView {
public:
    // `object` may be nullptr (IsNull()). A polymorphic object is seen as its runtime type, any
    // other as T. A const object gives a read-only view.
    template <class T> static ObjectView Of(T* object) {
        ObjectView view;
        view._readOnly = std::is_const_v<T>;
        if (!object) {
            return view;
        }
        const std::type_info* type = &typeid(T);
        const void* whole = object;
        if constexpr (std::is_polymorphic_v<T>) {
            type = &typeid(*object);
            whole = dynamic_cast<const void*>(object);
        }
        view._object = whole;
        view._type = Find(*type);
        view._typeName = view._type ? view._type->FullName() : DemangledName(*type);
        return view;
    }

    bool IsNull() const { return _object == nullptr; }
    bool ReadOnly() const { return _readOnly; }
    const TypeInfo* Type() const { return _type; } // nullptr when the runtime type has not registered
    const std::string& TypeName() const { return _typeName; } // registered name, else the C++ name

    // `field` must belong to Type() or one of its bases.
    std::any GetValue(const FieldInfo& field) const { return field.GetValue(PartFor(field)); }
    // Throws std::bad_any_cast (the field unchanged) when `value` has another type.
    void SetValue(const FieldInfo& field, const std::any& value) const {
        ENGINE_ASSERT(!_readOnly, "SetValue through a view of a const object");
        field.SetValue(const_cast<void*>(PartFor(field)), value);
    }

private:
    const void* PartFor(const FieldInfo& field) const {
        ENGINE_ASSERT(_object && _type, "reading a field of a null or unregistered object");
        const void* part = _type->PartOf(_object, field.DeclaringType());
        ENGINE_ASSERT(part, "the field belongs to a type that is not this object's type or a base of it");
        return part;
    }

    const void* _object = nullptr;
    const TypeInfo* _type = nullptr;
    std::string _typeName;
    bool _readOnly = true;
};

} // namespace engine::reflect
