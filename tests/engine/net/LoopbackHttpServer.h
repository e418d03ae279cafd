// A tiny HTTP server on 127.0.0.1 for the HTTP client tests: a fixed answer per path, slow and dropped answers.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

// Serves plain HTTP over a real loopback socket, one request per connection. An accept thread
// polls the listening socket and starts a thread for each client; that thread reads up to the end
// of the request head, records the target, asks the route for an Answer, waits out the delay,
// sends and closes. The waits are cut into short slices so that the shared stop flag is noticed
// soon, and one mutex guards the worker and target lists.
class LoopbackHttpServer {
public:
    /// What to do with a request: wait `delaySeconds` (a slow server), write `reply` raw, close.
    struct Answer {
        // Sent byte for byte, so a route can return broken HTTP; an empty reply closes the
        // connection with nothing written.
        std::string reply;
        double delaySeconds = 0;  // wait before writing anything
    };
    using Route = std::function<Answer(const std::string& target)>;

    explicit LoopbackHttpServer(Route route) : route_(std::move(route)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back before the
        // constructor returns.
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 16);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        // Once the acceptor has ended, no new worker can be added to workers_.
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : workers_) t.join();
        close(fd_);
    }

    int Port() const { return port_; }
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port_) + target; }
    /// Request targets seen, in order.
    std::vector<std::string> Targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

    // Each header in extraHeaders must end with its own CRLF, because the blank line that closes
    // the head follows directly. Reply(200, "hi") announces a Content-Length of 2.
    static std::string Reply(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client) {
        std::string request;
        char buffer[2048];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.find("\r\n\r\n") == std::string::npos && !stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        size_t space = request.find(' ');
        // In "GET /a HTTP/1.1" the spaces sit at 3 and 6, so substr(4, 2) gives "/a".
        std::string target =
            space == std::string::npos ? "" : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        {
            std::lock_guard lock(mutex_);
            targets_.push_back(target);
        }
        // Runs on the connection's thread and outside the lock, so a route that serves parallel
        // requests must guard its own state.
        Answer answer = route_(target);
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(answer.delaySeconds);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A stop during the delay skips the reply. MSG_NOSIGNAL keeps a client that has already
        // hung up from raising SIGPIPE and ending the test process.
        if (!stop_) [[maybe_unused]]
            auto n = send(client, answer.reply.data(), answer.reply.size(), MSG_NOSIGNAL);
        shutdown(client, SHUT_RDWR);
        close(client);
    }

    Route route_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::string> targets_;
};

}  // namespace testkit
