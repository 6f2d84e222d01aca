/*
 * Answers typed questions about a parsed JSON tree and turns wrong answers into messages in the
 * state shared with the document. A lookup makes a new Node that points into the tree and carries
 * a longer path; the JSON value itself is not copied. A read passes CheckPresent first, because
 * the value pointer is null unless the state is Present, then tests the JSON type and, for
 * numbers, the range. Failures go through ReportExpected and Report into the document's error
 * list. List reads repeat the single reads per element, and optional reads put Has in front of
 * them.
 */
#include "engine/data/Node.h"

#include "engine/base/Assert.h"
#include "engine/data/detail/DocumentState.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

// Sections: reporting | looking up | reading values | optional members

namespace engine::data {
namespace {

using Json = nlohmann::ordered_json;

// How a found value appears after "found": short values as written, containers by kind.
std::string Describe(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    // The replace handler substitutes bytes that are not valid UTF-8; the default one would throw
    // while an error is being described.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t LONGEST = 60; // bytes; a longer string is cut, at a character boundary
    if (text.size() > LONGEST) {
        std::size_t cut = LONGEST;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills
        // bytes 59 and 60, byte 60 is such a byte, so the cut moves to 59 and the whole character
        // is dropped.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
        text += "...";
    }
    return text;
}

// A key that could not be mistaken for path punctuation is written bare, any other quoted.
bool IsPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Under "levels[3]" the key "rows" gives levels[3].rows and the key "a b" gives levels[3]["a b"].
// The "(root)" marker is dropped once there is something to name. A member really called "(root)"
// is not plain and becomes ["(root)"], so it is not mistaken for the marker.
std::string MemberPath(const std::string& parent, std::string_view key) {
    const bool root = parent == "(root)";
    if (!IsPlainKey(key)) {
        return fmt::format("{}[{}]", root ? "" : parent,
                           Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return root ? std::string(key) : fmt::format("{}.{}", parent, key);
}

std::string ElementPath(const std::string& parent, std::size_t index) {
    return fmt::format("{}[{}]", parent == "(root)" ? "" : parent, index);
}

std::string IntegerRange(int min, int max) {
    return fmt::format("an integer from {} to {}", min, max);
}
std::string NumberRange(float min, float max) {
    return fmt::format("a number from {} to {}", min, max);
}

} // namespace

// ---------------------------------------------------------------------------- reporting

void Node::Report(std::string_view what) const {
    // The state is not looked at here, so a fault the caller found is recorded even on a Missing
    // or Silent node, as long as it has a document.
    if (_document) {
        _document->AddError(fmt::format("{}: {}: {}", _document->fileName, _path, what));
    }
}

void Node::ReportExpected(std::string_view expected) const {
    switch (_state) {
    case State::Present:
        Report(fmt::format("expected {}, found {}", expected, Describe(*_value)));
        break;
    case State::Missing:
        Report(fmt::format("missing (expected {})", expected));
        break;
    case State::Silent:
        break;
    }
}

// Must come before any use of _value in a read: false means the pointer may be null, and that the
// absence has been reported if it had to be.
bool Node::CheckPresent(std::string_view expected) const {
    if (_state == State::Present) {
        return true;
    }
    ReportExpected(expected);
    return false;
}

// ---------------------------------------------------------------------------- looking up

Node Node::Child(std::string path, const Json* value) const {
    return Node(_document, value, std::move(path), value ? State::Present : State::Missing);
}

// Keeps the document and the path, so Path() and Report() still work below a failure while the
// reads stay quiet.
Node Node::SilentChild(std::string path) const {
    return Node(_document, nullptr, std::move(path), State::Silent);
}

// Looking into a Missing node reports it here, and the child is then Silent: with "a" absent,
// root["a"]["b"].Int() says only that "a" is missing (expected an object).
Node Node::operator[](std::string_view key) const {
    std::string path = MemberPath(_path, key);
    if (!CheckPresent("an object")) {
        return SilentChild(std::move(path));
    }
    if (!_value->is_object()) {
        ReportExpected("an object");
        return SilentChild(std::move(path));
    }
    const auto found = _value->find(key);
    // The pointer refers to the value inside the document's tree, so that tree must not change
    // while Nodes are in use.
    return Child(std::move(path), found == _value->end() ? nullptr : &*found);
}

Node Node::operator[](std::size_t index) const {
    std::string path = ElementPath(_path, index);
    if (!CheckPresent("an array")) {
        return SilentChild(std::move(path));
    }
    if (!_value->is_array()) {
        ReportExpected("an array");
        return SilentChild(std::move(path));
    }
    // An index past the end is not reported yet: in an array of 2, index 2 gives a Missing node
    // that complains when it is read.
    return Child(std::move(path), index < _value->size() ? &(*_value)[index] : nullptr);
}

// Unlike the lookups, asking a Missing node is no error, which is what lets optional members sit
// in an optional object. A present value of another type is still reported.
bool Node::Has(std::string_view key) const {
    if (_state != State::Present) {
        return false;
    }
    if (!_value->is_object()) {
        ReportExpected("an object");
        return false;
    }
    return _value->contains(key);
}

std::size_t Node::Size() const {
    if (!CheckPresent("an array")) {
        return 0;
    }
    if (!_value->is_array()) {
        ReportExpected("an array");
        return 0;
    }
    return _value->size();
}

std::vector<std::string> Node::Keys() const {
    std::vector<std::string> keys;
    if (!CheckPresent("an object")) {
        return keys;
    }
    if (!_value->is_object()) {
        ReportExpected("an object");
        return keys;
    }
    keys.reserve(_value->size());
    for (const auto& member : _value->items()) {
        keys.push_back(member.key());
    }
    return keys;
}

// Iterators compare by index alone, so for anything but an array, where Size() is 0, begin equals
// end and the loop body does not run.
Node::Iterator Node::begin() const {
    return Iterator(*this, 0);
}

Node::Iterator Node::end() const {
    // Size() reports a wrong value once; begin() and end() are both called by a range-for,
    // so only end() asks it.
    return Iterator(*this, Size());
}

bool Node::Exists() const {
    return _state == State::Present;
}
bool Node::IsObject() const {
    return _state == State::Present && _value->is_object();
}
bool Node::IsArray() const {
    return _state == State::Present && _value->is_array();
}
bool Node::IsString() const {
    return _state == State::Present && _value->is_string();
}
bool Node::IsNumber() const {
    return _state == State::Present && _value->is_number();
}

// ---------------------------------------------------------------------------- reading values

int Node::Int() const {
    return Int(INT_MIN, INT_MAX);
}

int Node::Int(int min, int max) const {
    ENGINE_ASSERT(min <= max, "Int(min, max) was given a range whose min is above its max");
    // Even a plain Int() names a range when the number is beyond what an int holds.
    const bool fullRange = min == INT_MIN && max == INT_MAX;
    const auto expected = [&] { return fullRange ? std::string("an integer") : IntegerRange(min, max); };
    if (!CheckPresent(expected())) {
        return 0;
    }
    if (!_value->is_number_integer()) { // also true for the unsigned numbers the parser makes
        ReportExpected(expected());
        return 0;
    }
    // This start value stands for unsigned numbers too large for 64 signed bits. It lies above any
    // int, so the range test below rejects them instead of letting them wrap to a negative number.
    std::int64_t value = INT64_MAX;
    if (!_value->is_number_unsigned()) {
        value = _value->get<std::int64_t>();
    } else if (const auto unsignedValue = _value->get<std::uint64_t>(); unsignedValue <= INT64_MAX) {
        value = static_cast<std::int64_t>(unsignedValue);
    }
    // Compared in 64 bits, before narrowing: 3000000000 read by a plain Int() exceeds 2147483647
    // and is reported with the full int range.
    if (value < min || value > max) {
        ReportExpected(IntegerRange(min, max));
        return 0;
    }
    return static_cast<int>(value);
}

float Node::Float() const {
    // -FLT_MAX is the lowest finite float; FLT_MIN would be the smallest positive normal one.
    return Float(-FLT_MAX, FLT_MAX);
}

float Node::Float(float min, float max) const {
    ENGINE_ASSERT(min <= max, "Float(min, max) was given a range whose min is above its max");
    const bool fullRange = min == -FLT_MAX && max == FLT_MAX;
    const auto expected = [&] { return fullRange ? std::string("a number") : NumberRange(min, max); };
    if (!CheckPresent(expected())) {
        return 0.0f;
    }
    if (!_value->is_number()) {
        ReportExpected(expected());
        return 0.0f;
    }
    // Narrowed before the comparison so that bounds and value are rounded alike: 0.1 in the file
    // equals a minimum of 0.1f, though as a double it is slightly less. The isfinite test is
    // needed for NaN, which passes both comparisons.
    const auto value = static_cast<float>(_value->get<double>());
    if (!std::isfinite(value) || value < min || value > max) {
        ReportExpected(NumberRange(min, max));
        return 0.0f;
    }
    return value;
}

bool Node::Bool() const {
    if (!CheckPresent("true or false")) {
        return false;
    }
    if (!_value->is_boolean()) {
        ReportExpected("true or false");
        return false;
    }
    return _value->get<bool>();
}

std::string Node::String() const {
    if (!CheckPresent("a string")) {
        return {};
    }
    if (!_value->is_string()) {
        ReportExpected("a string");
        return {};
    }
    // The reference is copied into the returned string, so the result may outlive the document.
    return _value->get_ref<const std::string&>();
}

// The match is exact, including case, and the first of two equal names wins. A failed read returns
// 0, which is also the index of the first name, so only the document's errors tell the two apart.
std::size_t Node::OneOf(std::initializer_list<std::string_view> names) const {
    const auto expected = [&] {
        std::string text = "one of ";
        std::size_t i = 0;
        for (const std::string_view name : names) {
            if (i > 0) {
                // Three names read: one of "Grass", "Soil" or "Rock". The last one, where i + 1 is
                // 3, gets " or ", the middle one a comma.
                text += i + 1 == names.size() ? " or " : ", ";
            }
            text += Json(std::string(name)).dump(-1, ' ', false, Json::error_handler_t::replace);
            ++i;
        }
        return text;
    };
    if (!CheckPresent(expected())) {
        return 0;
    }
    if (_value->is_string()) {
        const auto& text = _value->get_ref<const std::string&>();
        std::size_t index = 0;
        for (const std::string_view name : names) {
            if (name == text) {
                return index;
            }
            ++index;
        }
    }
    ReportExpected(expected());
    return 0;
}

// Defined in this source file, so only code here can instantiate it.
template <class T, class ReadOne>
std::vector<T> Node::ReadList(std::string_view expected, ReadOne readOne) const {
    std::vector<T> values;
    if (!CheckPresent(expected)) {
        return values;
    }
    if (!_value->is_array()) {
        ReportExpected(expected);
        return values;
    }
    values.reserve(_value->size());
    for (std::size_t i = 0; i < _value->size(); ++i) {
        // A bad element is reported under its own path and still adds its neutral value, so the
        // list keeps the array's length and indexes: [1, "x", 3] read as integers gives 1, 0, 3
        // and one error.
        values.push_back(readOne((*this)[i]));
    }
    return values;
}

std::vector<int> Node::Ints() const {
    return ReadList<int>("an array of integers", [](const Node& element) { return element.Int(); });
}

// The range shows up in an element's message only; a value that is not an array is described
// without it.
std::vector<int> Node::Ints(int min, int max) const {
    return ReadList<int>("an array of integers",
                         [min, max](const Node& element) { return element.Int(min, max); });
}

std::vector<float> Node::Floats() const {
    return ReadList<float>("an array of numbers", [](const Node& element) { return element.Float(); });
}

std::vector<float> Node::Floats(float min, float max) const {
    return ReadList<float>("an array of numbers",
                           [min, max](const Node& element) { return element.Float(min, max); });
}

std::vector<std::string> Node::Strings() const {
    return ReadList<std::string>("an array of strings", [](const Node& element) { return element.String(); });
}

// ---------------------------------------------------------------------------- optional members

namespace {

// An absent member, or a member of an absent object, takes the fallback; a member that is
// present is read as if it were required, and a parent that is not an object is reported by Has.
template <class T, class Read>
T ReadOptional(const Node& object, std::string_view key, T fallback, Read read) {
    if (!object.Exists() || !object.Has(key)) {
        return fallback;
    }
    // A member of the wrong type, null included, gives the read's neutral value and not the
    // fallback: "speed": "fast" with a fallback of 1.0 yields 0 and an error.
    return read(object[key]);
}

} // namespace

int Node::Int(std::string_view key, int fallback) const {
    return ReadOptional(*this, key, fallback, [](const Node& member) { return member.Int(); });
}

float Node::Float(std::string_view key, float fallback) const {
    return ReadOptional(*this, key, fallback, [](const Node& member) { return member.Float(); });
}

bool Node::Bool(std::string_view key, bool fallback) const {
    return ReadOptional(*this, key, fallback, [](const Node& member) { return member.Bool(); });
}

std::string Node::String(std::string_view key, std::string_view fallback) const {
    // The fallback becomes a std::string because its type is also the result type; a string_view
    // would be left pointing into the temporary that String() returns.
    return ReadOptional(*this, key, std::string(fallback),
                        [](const Node& member) { return member.String(); });
}

} // namespace engine::data
