/*
 * Puts a typed interface that does not let back-end exceptions out in front of the virtual calls
 * each back end implements. Reads go through one template that compares the stored type with the
 * requested one, and writes wrap the value in a StoreValue first. A nesting counter in the store
 * turns overlapping Batch objects into one begin and one end. A process-wide pointer selects the
 * current store, with a memory store behind it when none is installed.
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
const char* TypeName(StoreType type) {
    switch (type) {
    case StoreType::Int:
        return "an integer";
    case StoreType::Float:
        return "a number with a fraction";
    case StoreType::String:
        return "text";
    }
    return "a value";
}

template <class T> StoreType TypeFor() {
    // The type comes from the variant's index: TypeFor<float>() wraps 0.f, which is alternative 1,
    // StoreType::Float.
    return TypeOf(StoreValue(T{}));
}

// Called from a catch block: the back end threw, and the exception must stop here.
void ReportException(std::string_view operation, std::string_view key) noexcept {
    try {
        std::string reason = "unknown exception";
        try {
            // Rethrowing the exception being handled recovers its type and message; with no
            // handler active this would end the process.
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

// A value of another type reads as absent; the first time for a key, the log says which key and
// what it holds, so a hand-edited or damaged save does not reset progress without a word.
template <class T> T Store::Get(std::string_view key, T defaultValue) noexcept {
    try {
        std::optional<StoreValue> value = Read(key);
        if (value && std::holds_alternative<T>(*value)) {
            return std::get<T>(std::move(*value));
        }
        if (value && _wrongTypeWarned.find(key) == _wrongTypeWarned.end()) {
            // The key is recorded whatever type was asked for, so a later mismatch on it stays
            // silent even after it has been rewritten. If "3" is stored as text, GetInt warns once
            // and returns the default each time.
            _wrongTypeWarned.emplace(key);
            Log::Warning(fmt::format("save: key '{}' holds {} where {} belongs; reading it as absent", key,
                                     TypeName(TypeOf(*value)), TypeName(TypeFor<T>())));
        }
    } catch (...) {
        ReportException("read", key);
    }
    return defaultValue;
}

int Store::GetInt(std::string_view key, int defaultValue) noexcept {
    return Get<int>(key, defaultValue);
}

float Store::GetFloat(std::string_view key, float defaultValue) noexcept {
    return Get<float>(key, defaultValue);
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) noexcept {
    return Get<std::string>(key, std::string(defaultValue));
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
        // A string_view does not convert to std::string implicitly, so the alternative is named
        // and built in place.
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
        std::sort(entries.begin(), entries.end(),
                  [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
        return entries;
    } catch (...) {
        ReportException("listing", "*");
        // An empty list can therefore mean a failed listing as well as an empty store.
        return {};
    }
}

Store::Batch::Batch(Store& store) noexcept : _store(store) {
    // Only the step from 0 to 1 begins a batch; an inner Batch just raises the count to 2. The
    // count rises even if BeginBatch throws, so the destructor's decrement stays balanced.
    if (_store._batchDepth++ == 0) {
        try {
            _store.BeginBatch();
        } catch (...) {
            ReportException("batch", "*");
        }
    }
}

Store::Batch::~Batch() {
    // Going from 2 to 1 commits nothing; 1 to 0 ends the batch. An exception leaving a destructor
    // would end the process, so it is caught here.
    if (--_store._batchDepth == 0) {
        try {
            _store.EndBatch();
        } catch (...) {
            ReportException("batch", "*");
        }
    }
}

Store& Store::Current() noexcept {
    // The acquire pairs with the exchange in SetCurrent, so a thread that sees the new pointer
    // also sees the store as it was set up before being installed.
    Store* current = g_current.load(std::memory_order_acquire);
    return current ? *current : DefaultStore();
}

Store* Store::SetCurrent(Store* store) noexcept {
    // The default store is held as nullptr, so a returned nullptr has one meaning and can be
    // passed back in to restore it.
    if (store == &DefaultStore()) {
        store = nullptr;
    }
    return g_current.exchange(store, std::memory_order_acq_rel);
}

} // namespace engine
