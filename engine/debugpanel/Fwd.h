/*
 * Forward declarations for headers that need only the names.
 */
#pragma once
namespace engine {
enum class DebugOptionKind;
struct DebugOption;
class DebugOptionContainer;
class DebugPanel;
} // namespace engine
