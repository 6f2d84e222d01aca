#pragma once
// A store that lives in memory and ends with the process: for tests, and the fallback when no save
// file can be opened. It never fails.
#include "engine/store/Store.h"

#include <functional>
#include <map>

namespace engine {

class MemoryStore final : public Store {
protected:
    std::optional<StoreValue> Read(std::string_view key) override;
    void Write(std::string_view key, const StoreValue& value) override;
    bool Contains(std::string_view key) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    std::vector<StoreEntry> ReadAll() override;

private:
    std::map<std::string, StoreValue, std::less<>> _values;
};

} // namespace engine
