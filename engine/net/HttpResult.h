#pragma once
// The outcome of one HTTP request.
#include <string>

namespace engine {

struct HttpResult {
    // The server answered, whatever its status: a 404 is a success here, while a refused
    // connection, a failed name lookup, a protocol error, a timeout or a bad URL is not.
    bool success = false;
    long status = 0;   // the HTTP status of the answer; 0 when there was none
    std::string error; // why the request failed, in the transport's words; empty on success
};

} // namespace engine
