// The store's values: a sequence of operations from the input (sets of every type, deletions,
// batches, reads of every type) runs on the memory store and the SQLite store side by side, and
// after every step both must answer alike — the memory store is what the SQLite one must be.
#include "fuzz/FuzzTarget.h"

#include "engine/base/Log.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/store/sqlite/SqliteStore.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

std::unique_ptr<engine::SqliteStore> g_sqlite;

// Reads the input front to back; past its end every read gives zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool Done() const { return _at >= _size; }
    std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
    std::string Text(std::size_t most) {
        const std::size_t length = std::min<std::size_t>(Byte() % (most + 1), _size - std::min(_at, _size));
        std::string text(reinterpret_cast<const char*>(_data + _at), length);
        _at += length;
        return text;
    }
    template <class T> T Value() {
        T value{};
        std::uint8_t bytes[sizeof(T)] = {};
        for (std::uint8_t& b : bytes) {
            b = Byte();
        }
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// A few keys, often the same ones, so sets, reads and deletions meet.
std::string Key(Input& in) {
    const std::uint8_t pick = in.Byte();
    if (pick < 200) {
        static const char* const keys[] = {"cli_", "cln_", "CURRENCY_IN_ACCOUNT", "save_f_s", "", "k"};
        return keys[pick % 6];
    }
    return in.Text(12);
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool SameEntries(const std::vector<engine::StoreEntry>& a, const std::vector<engine::StoreEntry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].type != b[i].type) {
            return false;
        }
        if (a[i].type == engine::StoreType::Float) {
            if (!SameFloat(std::get<float>(a[i].value), std::get<float>(b[i].value))) {
                return false;
            }
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

void Step(Input& in, engine::Store& memory, engine::Store& sqlite, int depth) {
    const std::uint8_t op = in.Byte() % 10;
    const std::string key = Key(in);
    switch (op) {
    case 0: {
        const int value = in.Value<int>();
        memory.SetInt(key, value);
        sqlite.SetInt(key, value);
        break;
    }
    case 1: {
        const float value = in.Value<float>();
        memory.SetFloat(key, value);
        sqlite.SetFloat(key, value);
        break;
    }
    case 2: {
        const std::string value = in.Text(40);
        memory.SetString(key, value);
        sqlite.SetString(key, value);
        break;
    }
    case 3:
        memory.DeleteKey(key);
        sqlite.DeleteKey(key);
        break;
    case 4:
        if (in.Byte() < 16) {
            memory.DeleteAll();
            sqlite.DeleteAll();
        }
        break;
    case 5:
        if (depth < 3) {
            // A batch of a few steps: inside it both stores already read what was written.
            engine::Store::Batch a(memory);
            engine::Store::Batch b(sqlite);
            for (int n = in.Byte() % 5; n > 0 && !in.Done(); --n) {
                Step(in, memory, sqlite, depth + 1);
            }
        }
        break;
    case 6:
        FUZZ_EXPECT(memory.GetInt(key, -7) == sqlite.GetInt(key, -7));
        break;
    case 7:
        FUZZ_EXPECT(SameFloat(memory.GetFloat(key, -7.5f), sqlite.GetFloat(key, -7.5f)));
        break;
    case 8:
        FUZZ_EXPECT(memory.GetString(key, "none") == sqlite.GetString(key, "none"));
        break;
    default:
        FUZZ_EXPECT(memory.HasKey(key) == sqlite.HasKey(key));
        break;
    }
    FUZZ_EXPECT(SameEntries(memory.Entries(), sqlite.Entries()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("harvest-store-fuzz-" + std::to_string(getpid()) + ".db"))
            .string();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix);
    }
    g_sqlite = engine::SqliteStore::Open(path).store;
    if (!g_sqlite) {
        FuzzFault("no SQLite store to fuzz");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::MemoryStore memory;
    g_sqlite->DeleteAll();
    Input in(data, size);
    for (int steps = 0; !in.Done() && steps < 200; ++steps) {
        Step(in, memory, *g_sqlite, 0);
    }
    return 0;
}
