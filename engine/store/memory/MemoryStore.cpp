/*
 * Entries live in an ordered map, so ReadAll returns them already in byte order of their keys.
 */
#include "engine/store/memory/MemoryStore.h"

namespace engine {

std::optional<StoreValue> MemoryStore::Read(std::string_view key) {
    // The map's transparent comparator lets find compare the view directly, without building a
    // std::string.
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryStore::Write(std::string_view key, const StoreValue& value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
    } else {
        // Assigning the variant replaces its type too, so an int can become a string.
        it->second = value;
    }
}

bool MemoryStore::Contains(std::string_view key) {
    return _values.find(key) != _values.end();
}

void MemoryStore::Erase(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Erasing through the iterator avoids a temporary string key.
        _values.erase(it);
    }
}

void MemoryStore::EraseAll() {
    _values.clear();
}

std::vector<StoreEntry> MemoryStore::ReadAll() {
    std::vector<StoreEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        entries.push_back({key, TypeOf(value), value});
    }
    return entries;
}

} // namespace engine
