/*
 * Both accessors resolve the name through FindOrThrow before they touch the object, so a failed
 * lookup reads and writes nothing. The FieldInfo found is then handed back to the same ObjectView,
 * which does the actual read or write.
 */
#include "game/utilities/ReflectionHelper.h"

#include "game/utilities/ArgumentErrors.h"

#include <fmt/format.h>

namespace Corvane::Utilities {

const engine::reflect::FieldInfo* ReflectionHelper::GetFieldInfo(const engine::reflect::TypeInfo* type,
                                                                 std::string_view fieldName) {
    return type ? type->FindField(fieldName) : nullptr;
}

const engine::reflect::FieldInfo& ReflectionHelper::FindOrThrow(const engine::reflect::ObjectView& obj,
                                                                std::string_view fieldName) {
    // Checked before the lookup, so that a null object is reported as "obj" and not as a missing
    // field.
    if (obj.IsNull()) {
        throw ArgumentNullError("obj");
    }
    const engine::reflect::FieldInfo* field = GetFieldInfo(obj.Type(), fieldName);
    if (!field) {
        throw ArgumentOutOfRangeError(
            "fieldName", fmt::format("Couldn't find field {0} in type {1}", fieldName, obj.TypeName()));
    }
    return *field;
}

std::any ReflectionHelper::GetFieldValue(const engine::reflect::ObjectView& obj, std::string_view fieldName) {
    return obj.GetValue(FindOrThrow(obj, fieldName));
}

void ReflectionHelper::SetFieldValue(const engine::reflect::ObjectView& obj, std::string_view fieldName,
                                     const std::any& val) {
    obj.SetValue(FindOrThrow(obj, fieldName), val);
}

} // namespace Corvane::Utilities
