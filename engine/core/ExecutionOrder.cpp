/*
 * Keeps one process-wide map from type id to order; setting a type again replaces its number, and
 * looking up an unlisted type gives 0 without adding it.
 */
#include "engine/core/ExecutionOrder.h"

#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<const void*, int>& Orders() {
    static std::unordered_map<const void*, int> orders;
    return orders;
}
} // namespace

void ExecutionOrder::Set(TypeKey type, int order) {
    Orders()[type.id] = order;
}

int ExecutionOrder::Of(TypeKey type) {
    auto it = Orders().find(type.id);
    return it == Orders().end() ? 0 : it->second;
}

void ExecutionOrder::Clear() {
    Orders().clear();
}

} // namespace engine
