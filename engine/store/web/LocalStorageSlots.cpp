/*
 * Carries text between C++ and the page's localStorage through three small JavaScript functions.
 * Load and Save pass pointers with lengths and get back a malloc'd string or null, which OwnedText
 * frees after it is copied into a std::string. Null means opposite things: nothing found for Load,
 * success for Save.
 */
#include "engine/store/web/LocalStorageSlots.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// Strings handed back to C++ are malloc'd copies; the caller frees them.
// clang-format off
EM_JS(int, engine_storage_available, (), {
    try {
        const probe = "engine/probe";
        // Tries a real write, because storage can be present and still throw when it is used.
        globalThis.localStorage.setItem(probe, "1");
        globalThis.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(char*, engine_storage_load, (const char* name, int length), {
    try {
        // The length is passed along because a string_view need not end in a zero byte.
        const text = globalThis.localStorage.getItem(UTF8ToString(name, length));
        if (text === null) {
            return 0;
        }
        // Counts UTF-8 bytes plus the terminator: "é" is one JavaScript character but needs 3
        // bytes here.
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// 0 once stored, else the error's name and message.
// clang-format off
EM_JS(char*, engine_storage_save, (const char* name, int nameLength, const char* text, int textLength), {
    try {
        globalThis.localStorage.setItem(UTF8ToString(name, nameLength), UTF8ToString(text, textLength));
        return 0;
    } catch (e) {
        // JavaScript can throw any value, so one without a message is turned into text by String.
        const message = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
        const size = lengthBytesUTF8(message) + 1;
        const copy = _malloc(size);
        stringToUTF8(message, copy, size);
        return copy;
    }
});
// clang-format on

struct FreeText {
    // The text comes from _malloc, so it must go back through free, not delete.
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

} // namespace

namespace engine {

bool LocalStorageSlots::Available() const {
    return engine_storage_available() != 0;
}

std::optional<std::string> LocalStorageSlots::Load(std::string_view name) {
    OwnedText text(engine_storage_load(name.data(), static_cast<int>(name.size())));
    if (!text) {
        return std::nullopt;
    }
    return std::string(text.get());
}

std::optional<std::string> LocalStorageSlots::Save(std::string_view name, std::string_view text) {
    OwnedText error(engine_storage_save(name.data(), static_cast<int>(name.size()), text.data(),
                                        static_cast<int>(text.size())));
    if (!error) {
        return std::nullopt;
    }
    return std::string(error.get());
}

} // namespace engine
