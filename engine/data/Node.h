#pragma once
// Node: a read-only view of one value in a data file (see Document.h), with reads that check
// the value's type and range and report what was wrong with it.
//
// A failed read never stops the caller: it records "file: JSON path: what was expected" in the
// document and returns a neutral value (0, false, "", an empty list). Read a whole structure,
// then check Document::Ok() once; do not use what was read from a failed document.
//
// Node DOES: name every value by its path (`levels[3].rows`, `(root)` for the whole file); report
//   a missing member when it is read, not when it is looked up, so `node["x"]` alone costs
//   nothing; report a value only once after its parent failed (reads below a missing or
//   mistyped value return neutral values silently).
// Node DOES NOT: convert between types (3.0 is not an integer, "3" is not a number, 1 is not
//   true); own anything (a Node must not outlive its Document); change the document.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::data {

namespace detail {
struct DocumentState;
}

class Node {
public:
    Node() = default; // refers to nothing; every read returns a neutral value and reports nothing

    // --- Looking up members and elements -------------------------------------------------------
    // A member that is absent gives a "missing" Node: reading it reports "missing (expected …)".
    // Looking into a value that is not an object (or array) reports that right away.
    Node operator[](std::string_view key) const;
    Node operator[](std::size_t index) const;
    bool Has(std::string_view key) const;  // an object's member; false for an absent object
    std::size_t Size() const;              // elements of an array
    std::vector<std::string> Keys() const; // members of an object, in the file's order

    class Iterator;
    Iterator begin() const; // elements of an array: `for (data::Node level : root["levels"])`
    Iterator end() const;

    // --- Questions that never report ---------------------------------------------------------
    bool Exists() const; // false for an absent member, and below a value that failed
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    const std::string& Path() const { return _path; }

    // --- Required reads ----------------------------------------------------------------------
    int Int() const;
    int Int(int min, int max) const; // inclusive
    float Float() const;             // an integer or a fraction
    float Float(float min, float max) const;
    bool Bool() const;
    std::string String() const;
    // The index of the string among `names`: OneOf({"Grass", "Soil"}) is 1 for "Soil".
    std::size_t OneOf(std::initializer_list<std::string_view> names) const;

    std::vector<int> Ints() const;
    std::vector<int> Ints(int min, int max) const;
    std::vector<float> Floats() const;
    std::vector<float> Floats(float min, float max) const;
    std::vector<std::string> Strings() const;

    // --- Optional members --------------------------------------------------------------------
    // `fallback` when the member is absent (or this whole object is), but a member that is
    // present with the wrong type is still an error: `arm.Float("speed", 1.0f)`.
    int Int(std::string_view key, int fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string_view fallback) const;

    // Records "file: path: <what>" for a fault the caller found, such as two levels with one
    // name: `level["name"].Report("expected a name no other level has, found \"Farm\"")`.
    void Report(std::string_view what) const;
    // Records why this value is not `expected`, in the words of the reads above: "missing
    // (expected a template name)" or "expected a template name, found 3". For readers of shapes
    // of their own (Readers.h). Silent below a value that already failed.
    void ReportExpected(std::string_view expected) const;

private:
    friend class Document;
    using Json = nlohmann::ordered_json;

    enum class State : unsigned char {
        Present, // _value points at the value
        Missing, // the member or element is absent; reading it is an error
        Silent,  // something above failed and was reported, or there is no document
    };

    Node(detail::DocumentState* document, const Json* value, std::string path, State state)
        : _document(document), _value(value), _path(std::move(path)), _state(state) {}

    Node Child(std::string path, const Json* value) const;
    Node SilentChild(std::string path) const;
    bool CheckPresent(std::string_view expected) const; // fails when missing; false when silent

    template <class T, class ReadOne>
    std::vector<T> ReadList(std::string_view expected, ReadOne readOne) const;

    detail::DocumentState* _document = nullptr;
    const Json* _value = nullptr;
    std::string _path;
    State _state = State::Silent;
};

// Walks an array's elements as Nodes. Holds a copy of the array's Node, so it stays valid even
// where the range expression was a temporary.
class Node::Iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Node;

    Iterator() = default;
    Node operator*() const { return _array[_index]; }
    Iterator& operator++() {
        ++_index;
        return *this;
    }
    Iterator operator++(int) {
        Iterator before = *this;
        ++_index;
        return before;
    }
    bool operator==(const Iterator& other) const { return _index == other._index; }

private:
    friend class Node;
    Iterator(Node array, std::size_t index) : _array(std::move(array)), _index(index) {}

    Node _array;
    std::size_t _index = 0;
};

} // namespace engine::data
