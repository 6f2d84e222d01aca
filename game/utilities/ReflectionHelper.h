#pragma once
// ReflectionHelper: reads and writes an object's field by name, the field being an instance
// field of the object's runtime type or of one of its bases, public or not, as registered with
// engine::reflect (see engine/reflect/Reflect.h for how a class registers).
//
// Errors, thrown to the caller (the only exceptions of these accessors):
//   - obj is nullptr: ArgumentNullError naming "obj";
//   - no such field: ArgumentOutOfRangeError naming "fieldName", with the message
//     "Couldn't find field {0} in type {1}" ({0} the field name, {1} the full name of obj's
//     runtime type: its registered name, else its C++ name);
//   - SetFieldValue with a value of another type than the field's: std::bad_any_cast, and the
//     field keeps its value. Values are not converted: a std::string field takes a std::string,
//     not a const char*.
#include "engine/reflect/Reflect.h"

#include <any>
#include <string_view>
#include <type_traits>

namespace Corvane::Utilities {

class ReflectionHelper {
public:
    // The first field of that name in `type`, then in each base in turn; nullptr if none (or no type).
    static const engine::reflect::FieldInfo* GetFieldInfo(const engine::reflect::TypeInfo* type,
                                                          std::string_view fieldName);

    template <class T> static std::any GetFieldValue(const T* obj, std::string_view fieldName) {
        return GetFieldValue(engine::reflect::ObjectView::Of(obj), fieldName);
    }
    template <class T> static void SetFieldValue(T* obj, std::string_view fieldName, const std::any& val) {
        static_assert(!std::is_const_v<T>, "SetFieldValue writes the object");
        SetFieldValue(engine::reflect::ObjectView::Of(obj), fieldName, val);
    }

private:
    static std::any GetFieldValue(const engine::reflect::ObjectView& obj, std::string_view fieldName);
    static void SetFieldValue(const engine::reflect::ObjectView& obj, std::string_view fieldName,
                              const std::any& val);
    static const engine::reflect::FieldInfo& FindOrThrow(const engine::reflect::ObjectView& obj,
                                                         std::string_view fieldName);
};

} // namespace Corvane::Utilities
