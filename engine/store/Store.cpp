/*
 * Wraps the back end's throwing operations (Read, Write, Contains, Erase, EraseAll, ReadAll) in
 * noexcept calls that log a failure and fall back to a default, an empty result or no action. It
 * also holds the process-wide current store, which is a built-in memory store until SetCurrent
 * installs another.
 */
#include "engine/store/Store.h"

#include "engine/base/Log.h"
#include "engine/store/memory/MemoryStore.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include <fmt/format.h>

namespace engine {
namespace {
// Gives nothing both for a missing key and for a value of another type; there is no conversion.
// With the int 3 stored, GetFloat(key, 1.5f) returns 1.5.
template <class T> std::optional<T> ValueAs(std::optional<StoreValue>&& value) {
    if (value && std::holds_alternative<T>(*value)) {
        return std::get<T>(std::move(*value));
    }
    return std::nullopt;
}

// Called from a catch block: the back end threw, and the exception must stop here.
void ReportException(std::string_view operation, std::string_view key) noexcept {
    try {
        std::string reason = "unknown exception";
        try {
            // Rethrows the exception being handled to learn its type, which is why this must be
            // called from within a catch block; with none active, the program would terminate.
            throw;
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
        Log::Error(fmt::format("store: {} of key '{}' failed: {}", operation, key, reason));
    } catch (...) {
        // Nothing left to report with.
    }
}

// nullptr while the default memory store is current.
std::atomic<Store*> g_current{nullptr};

Store& DefaultStore() {
    static MemoryStore store;
    return store;
}
} // namespace

int Store::GetInt(std::string_view key, int defaultValue) noexcept {
    try {
        return ValueAs<int>(Read(key)).value_or(defaultValue);
    } catch (...) {
        ReportException("read", key);
        return defaultValue;
    }
}

float Store::GetFloat(std::string_view key, float defaultValue) noexcept {
    try {
        return ValueAs<float>(Read(key)).value_or(defaultValue);
    } catch (...) {
        ReportException("read", key);
        return defaultValue;
    }
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) noexcept {
    try {
        std::optional<std::string> value = ValueAs<std::string>(Read(key));
        return value ? std::move(*value) : std::string(defaultValue);
    } catch (...) {
        ReportException("read", key);
        return std::string(defaultValue);
    }
}

void Store::SetInt(std::string_view key, int value) noexcept {
    try {
        Write(key, StoreValue(value));
    } catch (...) {
        ReportException("write", key);
    }
}

void Store::SetFloat(std::string_view key, float value) noexcept {
    try {
        Write(key, StoreValue(value));
    } catch (...) {
        ReportException("write", key);
    }
}

void Store::SetString(std::string_view key, std::string_view value) noexcept {
    try {
        // Builds the string inside the variant, since a string_view doesn't convert to std::string
        // implicitly.
        Write(key, StoreValue(std::in_place_type<std::string>, value));
    } catch (...) {
        ReportException("write", key);
    }
}

bool Store::HasKey(std::string_view key) noexcept {
    try {
        return Contains(key);
    } catch (...) {
        ReportException("lookup", key);
        return false;
    }
}

void Store::DeleteKey(std::string_view key) noexcept {
    try {
        Erase(key);
    } catch (...) {
        ReportException("deletion", key);
    }
}

void Store::DeleteAll() noexcept {
    try {
        EraseAll();
    } catch (...) {
        ReportException("deletion", "*");
    }
}

std::vector<StoreEntry> Store::Entries() noexcept {
    try {
        std::vector<StoreEntry> entries = ReadAll();
        // Sorted here so that the order doesn't depend on how a back end lists its keys.
        std::sort(entries.begin(), entries.end(),
                  [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
        return entries;
    } catch (...) {
        ReportException("listing", "*");
        return {};
    }
}

Store& Store::Current() noexcept {
    // Acquire pairs with the release in SetCurrent: a thread that sees the new pointer also sees
    // the store's setup done before it was installed.
    Store* current = g_current.load(std::memory_order_acquire);
    return current ? *current : DefaultStore();
}

Store* Store::SetCurrent(Store* store) noexcept {
    // The default store is recorded as nullptr, so installing it and passing nullptr mean the
    // same. The return value is nullptr when the default was current, and handing it back to
    // SetCurrent restores the earlier store. The pointer isn't owned here, so the store must
    // outlive its time as current.
    if (store == &DefaultStore()) {
        store = nullptr;
    }
    return g_current.exchange(store, std::memory_order_acq_rel);
}

} // namespace engine
