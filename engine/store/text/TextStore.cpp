/*
 * Keeps a store's entries in one JSON object in memory and saves that object as a single text
 * whenever it changes. Open parses the slot's text, or starts from an empty object, and hands the
 * result to the constructor. Reads are answered from memory through Decode, which accepts the
 * tagged form that Encode produces. Each change alters the object first and then calls Flush,
 * which saves at once or, inside a batch, leaves the saving to EndBatch.
 */
#include "engine/store/text/TextStore.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

namespace engine {
namespace {

constexpr const char* INT = "int";
constexpr const char* FLOAT = "float";
constexpr const char* STRING = "string";

// The tag keeps the type apart from the number: int 3 becomes {"int":3} and float 3 becomes
// {"float":3.0}, so each is read back as what it was.
nlohmann::json Encode(const StoreValue& value) {
    switch (TypeOf(value)) {
    case StoreType::Int:
        return {{INT, std::get<int>(value)}};
    case StoreType::Float: {
        const float f = std::get<float>(value);
        // The JSON library dumps NaN and the infinities as null, which Decode would reject, so
        // they travel as strings.
        if (std::isnan(f)) {
            return {{FLOAT, "nan"}};
        }
        if (std::isinf(f)) {
            return {{FLOAT, f > 0 ? "inf" : "-inf"}};
        }
        // Widening a float to double is exact, so narrowing it again in Decode gives back the same
        // float.
        return {{FLOAT, static_cast<double>(f)}};
    }
    case StoreType::String:
        return {{STRING, std::get<std::string>(value)}};
    }
    return nullptr;
}

std::string AsideName(const std::string& name) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32] = "";
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return name + ".corrupt-" + stamp;
}

} // namespace

// The document must be a JSON object, since lookups and inserts by key depend on it; Open passes
// nothing else.
TextStore::TextStore(TextSlots& slots, std::string name, nlohmann::json document)
    : _slots(slots), _name(std::move(name)), _document(std::move(document)) {}

TextStore::OpenResult TextStore::Open(TextSlots& slots, std::string name) {
    const std::optional<std::string> text = slots.Load(name);
    if (!text) {
        return {std::unique_ptr<TextStore>(new TextStore(slots, std::move(name), nlohmann::json::object())),
                {},
                {}};
    }
    // With exceptions turned off, bad text yields a discarded value instead of a throw. Valid JSON
    // that is not an object, such as [1,2], is also turned down below.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_discarded() && document.is_object()) {
        return {
            std::unique_ptr<TextStore>(new TextStore(slots, std::move(name), std::move(document))), {}, {}};
    }

    // Not a save: keep the text under another name and start afresh, as with a damaged file.
    std::string movedTo = AsideName(name);
    std::string message;
    // The copy has to come before the Flush below, which replaces the text in the original slot.
    if (std::optional<std::string> error = slots.Save(movedTo, *text)) {
        message = fmt::format("save {} is not readable, and it could not be copied aside ({}); started with "
                              "an empty save",
                              name, *error);
        movedTo.clear();
    } else {
        message = fmt::format("save {} is not readable; moved it to {} and started with an empty save", name,
                              movedTo);
    }
    Log::Warning(message);
    std::unique_ptr<TextStore> store(new TextStore(slots, std::move(name), nlohmann::json::object()));
    // Puts "{}" in the slot right away, so that once it is stored the next Open finds a readable
    // save and does not set the same text aside again.
    store->Flush("", "start");
    return {std::move(store), std::move(message), std::move(movedTo)};
}

// An entry is an object with exactly one of the three tags, holding a value of its type; anything
// else was not written by the game and is reported rather than bent into something it is not.
std::optional<StoreValue> TextStore::Decode(std::string_view key, const nlohmann::json& entry) const {
    if (entry.is_object() && entry.size() == 1) {
        const auto first = entry.begin();
        const std::string& tag = first.key();
        const nlohmann::json& value = first.value();
        if (tag == INT && value.is_number_integer()) {
            const auto n = value.get<std::int64_t>();
            // The parser holds non-negative integers as unsigned and negative ones as signed. A
            // parsed -5 passes here, as does a 120 that Encode made from an int, while a parsed
            // 120 takes the unsigned branch below. A huge unsigned number could wrap into range in
            // n, hence the first test.
            if (!value.is_number_unsigned() && n >= std::numeric_limits<int>::min() &&
                n <= std::numeric_limits<int>::max()) {
                return StoreValue(static_cast<int>(n));
            }
            if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
                return StoreValue(static_cast<int>(value.get<std::uint64_t>()));
            }
        } else if (tag == FLOAT && value.is_number()) {
            const double d = value.get<double>();
            // Checked before narrowing: 1e39 fits a double but not a float. A whole number under
            // this tag is accepted, so {"float":1} reads as 1.0.
            if (std::fabs(d) <= std::numeric_limits<float>::max()) {
                return StoreValue(static_cast<float>(d));
            }
        } else if (tag == FLOAT && value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            if (s == "nan") {
                return StoreValue(std::numeric_limits<float>::quiet_NaN());
            }
            if (s == "inf" || s == "-inf") {
                return StoreValue(s == "inf" ? std::numeric_limits<float>::infinity()
                                             : -std::numeric_limits<float>::infinity());
            }
        } else if (tag == STRING && value.is_string()) {
            return StoreValue(value.get<std::string>());
        }
    }
    // The entry stays in _document, so the next save writes it out again.
    Log::Warning(fmt::format("save {}: key '{}' holds {}, which the game does not store; ignoring it", _name,
                             key, entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    return std::nullopt;
}

void TextStore::Flush(std::string_view key, std::string_view action) {
    if (_batching) {
        // Tests for an absent key rather than an empty one; later changes in the batch leave the
        // first key in place.
        if (!_pendingKey) {
            _pendingKey = std::string(key);
        }
        return;
    }
    // Without the replace handler, dump throws on a string that is not valid UTF-8. Bad bytes are
    // replaced in the saved text only, not in memory.
    const std::string text = _document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::optional<std::string> error = _slots.Save(_name, text)) {
        Log::Error(fmt::format("save {}: cannot {} key '{}': {}; the change lasts until the page is closed",
                               _name, action, key, *error));
    }
}

void TextStore::EndBatch() {
    // Cleared before Flush, which would otherwise just record the key again and save nothing.
    _batching = false;
    // Taking the key out lets the next batch record its own. A batch without changes has no key
    // and saves nothing.
    if (std::optional<std::string> key = std::exchange(_pendingKey, std::nullopt)) {
        Flush(*key, "write");
    }
}

std::optional<StoreValue> TextStore::Read(std::string_view key) {
    const auto it = _document.find(std::string(key));
    if (it == _document.end()) {
        return std::nullopt;
    }
    return Decode(key, *it);
}

void TextStore::Write(std::string_view key, const StoreValue& value) {
    _document[std::string(key)] = Encode(value);
    Flush(key, "write");
}

// True also for an entry that Decode rejects, for which Read returns nullopt.
bool TextStore::Contains(std::string_view key) {
    return _document.contains(std::string(key));
}

void TextStore::Erase(std::string_view key) {
    // Erasing a missing key removes nothing, so it costs no save.
    if (_document.erase(std::string(key)) > 0) {
        Flush(key, "delete");
    }
}

void TextStore::EraseAll() {
    _document = nlohmann::json::object();
    Flush("*", "delete");
}

// Entries come out in key order, as the JSON object is a sorted map; those that Decode rejects are
// logged and left out.
std::vector<StoreEntry> TextStore::ReadAll() {
    std::vector<StoreEntry> entries;
    for (const auto& [key, entry] : _document.items()) {
        if (std::optional<StoreValue> value = Decode(key, entry)) {
            const StoreType type = TypeOf(*value);
            entries.push_back({key, type, std::move(*value)});
        }
    }
    return entries;
}

} // namespace engine
