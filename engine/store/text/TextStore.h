#pragma once
// TextStore: the whole save as one JSON text in a named slot of a platform's text storage (the
// browser's localStorage), rewritten in full at every change.
//
//     {"CURRENCY_IN_ACCOUNT":{"int":120},"volume":{"float":0.5},"save_f_s":{"string":"[...]"}}
//
// TextStore DOES: write every change through to the slot before the call returns, so closing the
//   page loses nothing; keep entries it cannot read (a value edited in by hand) as they are,
//   reporting them and reading them as absent; write the changes of a Store::Batch as one text
//   when the batch ends (all of them reach the slot or none); move aside a slot whose text is not a save
//   (copied to the slot `<name>.corrupt-YYYYMMDD-HHMMSS`, never deleted) and start an empty save
//   in its place, as the desktop store does with a damaged file. Floats that JSON cannot hold
//   (NaN, the infinities) are stored as the strings "nan", "inf" and "-inf".
// TextStore DOES NOT: throw; retry a write the slot refuses (storage full): that is logged with
//   Log::Error, naming the key, the value stays in memory for the rest of the session and goes
//   out with the next write that succeeds; notice another page changing the slot.
#include "engine/store/Store.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Named texts that survive the process; each Save replaces one whole text.
class TextSlots {
public:
    TextSlots() = default;
    TextSlots(const TextSlots&) = delete;
    TextSlots& operator=(const TextSlots&) = delete;
    virtual ~TextSlots() = default;

    virtual std::optional<std::string> Load(std::string_view name) = 0; // nullopt: no such slot
    // Replaces the text of `name`; nullopt once it is stored, else why it was refused.
    virtual std::optional<std::string> Save(std::string_view name, std::string_view text) = 0;
};

class TextStore final : public Store {
public:
    struct OpenResult {
        std::unique_ptr<TextStore> store;
        std::optional<std::string> message; // what happened to a damaged save; already logged
        std::string movedTo;                // the slot the damaged text was copied to, else empty
    };

    // Reads the save in slot `name` of `slots` (which must outlive the store); a missing slot
    // is an empty save.
    static OpenResult Open(TextSlots& slots, std::string name);

    const std::string& Name() const { return _name; }

protected:
    std::optional<StoreValue> Read(std::string_view key) override;
    void Write(std::string_view key, const StoreValue& value) override;
    bool Contains(std::string_view key) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    std::vector<StoreEntry> ReadAll() override;
    void BeginBatch() override { _batching = true; }
    void EndBatch() override;

private:
    TextStore(TextSlots& slots, std::string name, nlohmann::json document);
    std::optional<StoreValue> Decode(std::string_view key, const nlohmann::json& entry) const;
    void Flush(std::string_view key, std::string_view action);

    TextSlots& _slots;
    std::string _name;
    nlohmann::json _document; // an object: key -> {"int": n} | {"float": x} | {"string": s}
    bool _batching = false;
    std::optional<std::string> _pendingKey; // the batch's first change, named if its write fails
};

} // namespace engine
