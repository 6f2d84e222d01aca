#pragma once
// What the game-flow and economy tests share: a real save file that can be closed and reopened
// like a restart, a recorded sound system, and a captured analytics client.
#include "engine/analytics/Analytics.h"
#include "engine/analytics/memory/AnalyticsMemorySink.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "game/core/CVMasterAudio.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace game_test {

// A SQLite save in a private folder, installed as the current store while it lives.
class SavedGame {
public:
    SavedGame() {
        Open();
        _previous = engine::Store::SetCurrent(_store.get());
    }
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;
    ~SavedGame() { engine::Store::SetCurrent(_previous); }

    engine::Store& Store() { return *_store; }
    // Closes the file and opens it again, as quitting and relaunching the game does.
    void Reopen() {
        engine::Store::SetCurrent(nullptr);
        _store.reset();
        Open();
        engine::Store::SetCurrent(_store.get());
    }

private:
    void Open() {
        engine::SqliteStore::OpenResult opened = engine::SqliteStore::Open(_dir.File("save.db"));
        ASSERT_NE(opened.store, nullptr) << opened.message.value_or("");
        _store = std::move(opened.store);
    }

    store_test::TempDir _dir;
    std::unique_ptr<engine::SqliteStore> _store;
    engine::Store* _previous = nullptr;
};

// A sound manager over the recording back end, installed while it lives, with the named groups.
class RecordedSound {
public:
    explicit RecordedSound(std::initializer_list<const char*> groups) : _manager(_backend) {
        for (const char* group : groups) {
            _manager.RegisterGroup({group, 1.0f, false, {{std::string(group) + "-a", 4410, 44100, {}}}});
        }
        _previous = engine::SoundManager::SetCurrent(&_manager);
        Corvane::Core::CVMasterAudio::SetAsEnabled(true);
    }
    RecordedSound(const RecordedSound&) = delete;
    RecordedSound& operator=(const RecordedSound&) = delete;
    ~RecordedSound() { engine::SoundManager::SetCurrent(_previous); }

    // Sounds of `group` started so far, each with its volume.
    std::vector<float> Played(const std::string& group) const {
        std::vector<float> volumes;
        for (const auto& call : _backend.Calls()) {
            if (call.kind == engine::NullAudioBackend::Call::Kind::Start && call.group == group) {
                volumes.push_back(call.volume);
            }
        }
        return volumes;
    }

private:
    engine::NullAudioBackend _backend;
    engine::SoundManager _manager;
    engine::SoundManager* _previous = nullptr;
};

// The analytics client game code reports to, kept in memory while this lives.
class CapturedAnalytics {
public:
    CapturedAnalytics() {
        _client.AddSink(_sink);
        _previous = engine::AnalyticsClient::SetCurrent(&_client);
    }
    CapturedAnalytics(const CapturedAnalytics&) = delete;
    CapturedAnalytics& operator=(const CapturedAnalytics&) = delete;
    ~CapturedAnalytics() { engine::AnalyticsClient::SetCurrent(_previous); }

    const std::vector<engine::AnalyticsEvent>& Events() const { return _sink.Events(); }
    void Clear() { _sink.Clear(); }

private:
    engine::AnalyticsClient _client;
    engine::AnalyticsMemorySink _sink;
    engine::AnalyticsClient* _previous = nullptr;
};

} // namespace game_test
