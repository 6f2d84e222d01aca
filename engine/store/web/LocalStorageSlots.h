#pragma once
// LocalStorageSlots: the browser's localStorage as TextStore's slots, for the browser build.
//
//     engine::LocalStorageSlots slots;
//     if (slots.Available()) auto opened = engine::TextStore::Open(slots, "my-game/save");
//
// A refused write (QuotaExceededError, storage switched off) comes back as its message.
//
// LocalStorageSlots DOES NOT: exist outside a page (under node Available() is false and every
//   Load finds nothing).
#include "engine/store/text/TextStore.h"

namespace engine {

class LocalStorageSlots final : public TextSlots {
public:
    // Whether the page has a localStorage that can be read and written.
    bool Available() const;

    std::optional<std::string> Load(std::string_view name) override;
    std::optional<std::string> Save(std::string_view name, std::string_view text) override;
};

} // namespace engine
