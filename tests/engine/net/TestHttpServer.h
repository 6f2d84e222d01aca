#pragma once
// A tiny HTTP server on 127.0.0.1 inside the test process, for tests of code that makes web
// requests. It listens on an ephemeral port and answers every request on a thread of its own:
//   paths beginning with "/slow"   200 after 4 seconds
//   paths beginning with "/missing" 404 at once
//   any other path                  200 at once
// It counts the requests per path. RefusingPort gives a port on which nobody listens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test {

inline int BoundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

class TestHttpServer {
public:
    static constexpr std::chrono::seconds SLOW_ANSWER{4};

    TestHttpServer() {
        _fd = BoundLoopbackSocket(_port);
        if (::listen(_fd, 16) != 0) {
            ::close(_fd);
            throw std::runtime_error("listen failed");
        }
        _acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~TestHttpServer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _acceptor.join();
        for (std::thread& t : _handlers) {
            t.join();
        }
        ::close(_fd);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }
    int Requests(const std::string& path) const {
        std::lock_guard lock(_mutex);
        const auto it = _counts.find(path);
        return it == _counts.end() ? 0 : it->second;
    }
    int TotalRequests() const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& [path, count] : _counts) {
            n += count;
        }
        return n;
    }

private:
    bool Stopping() const {
        std::lock_guard lock(_mutex);
        return _stop;
    }
    void AcceptLoop() {
        while (!Stopping()) {
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                _handlers.emplace_back([this, client] { Serve(client); });
            }
        }
    }
    void Serve(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && !Stopping()) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t from = request.find(' ');
        const std::size_t to = from == std::string::npos ? from : request.find(' ', from + 1);
        const std::string path = to == std::string::npos ? "" : request.substr(from + 1, to - from - 1);
        {
            std::unique_lock lock(_mutex);
            _counts[path] += 1;
            if (path.starts_with("/slow")) {
                _wake.wait_for(lock, SLOW_ANSWER, [this] { return _stop; });
            }
        }
        const bool missing = path.starts_with("/missing");
        const std::string body = missing ? "missing" : "ok";
        const std::string response = std::string(missing ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + body;
        (void)::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    int _fd = -1;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::map<std::string, int> _counts;
    std::thread _acceptor;
    std::vector<std::thread> _handlers; // touched by the acceptor thread, then joined after it
};

// A loopback port bound to this process and never listened on: connections to it are refused.
class RefusingPort {
public:
    RefusingPort() { _fd = BoundLoopbackSocket(_port); }
    ~RefusingPort() { ::close(_fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }

private:
    int _fd = -1;
    int _port = 0;
};

// Runs `step` (a frame, a pump) every couple of milliseconds until `done` holds or `limit` of wall
// time has passed; returns whether it held. For waiting on real network work.
template <class Done, class Step> bool WaitFor(Done done, Step step, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace test
