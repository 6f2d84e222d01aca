#pragma once
// EnumGeneratorAttribute: marks an enumeration for the authoring tool that writes enumeration
// source files: which enumeration, and the source file it is generated into. Nothing in the
// running game reads it.
#include <string>
#include <typeindex>

namespace CVF::EnumGeneration {

struct EnumGeneratorAttribute {
    EnumGeneratorAttribute(std::type_index enumType, std::string enumFile)
        : EnumType(enumType), EnumFile(std::move(enumFile)) {}

    std::type_index EnumType;
    std::string EnumFile; // a source file path
};

} // namespace CVF::EnumGeneration
