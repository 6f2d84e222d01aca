#pragma once
// Forward declarations of the networking module.
namespace engine {
class HttpClient;
struct HttpResult;
} // namespace engine
