/*
 * Builds vectors, colours, ranges and names out of Node's reads, reporting faults of shape against
 * the whole value. The vector readers preset a result and let ReadNumbers overwrite it only once
 * type, range and count have passed, so the preset is what a failure returns.
 */
#include "engine/data/Readers.h"

#include "engine/base/Assert.h"

#include <fmt/format.h>

namespace engine::data {

bool ReadNumbers(const Node& node, std::string_view expected, float* out, std::size_t count, float min,
                 float max) {
    ENGINE_ASSERT(min <= max, "ReadNumbers was given a range whose min is above its max");
    if (!node.IsArray()) {
        node.ReportExpected(expected);
        return false;
    }
    // Every element is checked before the count, so that "found 2 numbers" is true as it says.
    for (const Node element : node) {
        // IsNumber comes first because Float() on anything else would report the element under its
        // own path.
        if (!element.IsNumber() || element.Float() < min || element.Float() > max) {
            node.Report(fmt::format("expected {}", expected));
            return false;
        }
    }
    if (const std::size_t found = node.Size(); found != count) {
        node.Report(fmt::format("expected {}, found {} number{}", expected, found, found == 1 ? "" : "s"));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = node[i].Float();
    }
    return true;
}

glm::vec2 ReadVec2(const Node& node) {
    glm::vec2 v(0.0f);
    ReadNumbers(node, "2 numbers [x, y]", v);
    return v;
}

glm::vec3 ReadVec3(const Node& node) {
    glm::vec3 v(0.0f);
    ReadNumbers(node, "3 numbers [x, y, z]", v);
    return v;
}

// Falls back to opaque white, not to zeros.
glm::vec4 ReadColor(const Node& node) {
    glm::vec4 v(1.0f);
    ReadNumbers(node, "a colour [r, g, b, a] of numbers from 0 to 1", v, 0.0f, 1.0f);
    return v;
}

glm::vec2 ReadRange(const Node& node) {
    return ReadRange(node, -FLT_MAX, FLT_MAX);
}

glm::vec2 ReadRange(const Node& node, float lowest, float highest) {
    glm::vec2 v(0.0f);
    if (!ReadNumbers(node, "2 numbers [x, y]", v)) {
        return v;
    }
    // With the order test below, these two comparisons bound both ends. For 0 to 10, [5, 12] fails
    // here, while [12, 5] passes and is caught as reversed; [4, 4] is accepted. Either fault still
    // returns the numbers as read.
    if (v.x < lowest || v.y > highest) {
        node.Report(fmt::format("expected [minimum, maximum] from {} to {}, found [{}, {}]", lowest, highest,
                                v.x, v.y));
    } else if (v.x > v.y) {
        node.Report(
            fmt::format("expected [minimum, maximum] with the minimum first, found [{}, {}]", v.x, v.y));
    }
    return v;
}

std::string ReadName(const Node& node, std::string_view what) {
    if (!node.IsString() || node.String().empty()) {
        node.ReportExpected(what);
        return {};
    }
    return node.String();
}

} // namespace engine::data
