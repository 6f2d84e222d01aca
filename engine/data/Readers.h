#pragma once
// Readers: the shapes that several data files share (vectors, colours, ranges, names), read with
// the same checks and the same messages wherever they appear.
//
// Like Node's own reads, a failed read reports "file: path: what was expected" and returns a
// neutral value (zeros, an empty name); check Document::Ok() once everything is read. The
// whole value is named, never one of its elements: "arm.json: chain.retractAngle: expected 2
// numbers [x, y], found 1 number".
//
// Readers DO NOT: convert ("1" is not a number); accept a wrong count of numbers; fill in a
// member that is absent (test Node::Has first where one is optional).
#include "engine/data/Node.h"

#include <glm/glm.hpp>

#include <cfloat>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::data {

// `count` numbers from min to max into `out`: false, and reported as not `expected` ("3 numbers
// [x, y, z]"), when the value is anything else. `out` is left alone then.
bool ReadNumbers(const Node& node, std::string_view expected, float* out, std::size_t count,
                 float min = -FLT_MAX, float max = FLT_MAX);

template <int N>
bool ReadNumbers(const Node& node, std::string_view expected, glm::vec<N, float>& out, float min = -FLT_MAX,
                 float max = FLT_MAX) {
    return ReadNumbers(node, expected, &out[0], static_cast<std::size_t>(N), min, max);
}

glm::vec2 ReadVec2(const Node& node);  // [x, y]
glm::vec3 ReadVec3(const Node& node);  // [x, y, z]
glm::vec4 ReadColor(const Node& node); // [r, g, b, a], each from 0 to 1

// [minimum, maximum] with the minimum first; the second form also bounds both ends.
glm::vec2 ReadRange(const Node& node);
glm::vec2 ReadRange(const Node& node, float lowest, float highest);

// A string that is not empty, such as a template or sound group name; `what` says which
// ("a template name").
std::string ReadName(const Node& node, std::string_view what);

} // namespace engine::data
