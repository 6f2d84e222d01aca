#pragma once
// Forward declarations of the data-file reader, for headers that only pass documents around.
namespace engine::data {
class Document;
class Node;
} // namespace engine::data
