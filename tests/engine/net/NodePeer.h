// Runs one of the Node.js Socket.IO peers in tests/peers as a child process and talks to it by lines of JSON.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

class NodePeer {
public:
    /// The folder with the peers' scripts and their node_modules.
    static std::string PeersDir(const std::string& sourceAssets) {
        return (std::filesystem::path(sourceAssets).parent_path() / "tests" / "peers").string();
    }
    /// Empty when node and the installed npm packages are there; otherwise what is missing.
    static std::string Missing(const std::string& peersDir) {
        if (!std::filesystem::exists(peersDir + "/node_modules/socket.io") ||
            !std::filesystem::exists(peersDir + "/node_modules/socket.io-client"))
            return "npm packages not installed in " + peersDir + " (run scripts/setup)";
        if (std::system("node --version > /dev/null 2>&1") != 0) return "node is not installed (run scripts/setup)";
        return {};
    }

    /// Starts `node <peersDir>/<script> args...`.
    NodePeer(const std::string& peersDir, const std::string& script, const std::vector<std::string>& args) {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(in[0], 0);
            close(out[0]);
            close(out[1]);
            close(in[0]);
            close(in[1]);
            for (int fd = 3; fd < 1024; ++fd) close(fd);  // keep the test's sockets out of the peer
            std::string path = peersDir + "/" + script;
            std::vector<char*> argv = {const_cast<char*>("node"), path.data()};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp("node", argv.data());
            _exit(127);
        }
        close(out[1]);
        close(in[0]);
        stdout_ = out[0];
        stdin_ = in[1];
        fcntl(stdout_, F_SETFL, fcntl(stdout_, F_GETFL) | O_NONBLOCK);
        signal(SIGPIPE, SIG_IGN);
    }
    ~NodePeer() {
        Kill();
        if (stdout_ >= 0) close(stdout_);
    }
    NodePeer(const NodePeer&) = delete;
    NodePeer& operator=(const NodePeer&) = delete;

    /// Ends the peer at once (as a crash would) and reaps it.
    void Kill() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    /// Sends one command line.
    void Send(const nlohmann::json& command) {
        if (stdin_ < 0) return;
        std::string line = command.dump() + "\n";
        [[maybe_unused]] auto n = write(stdin_, line.data(), line.size());
    }

    /// The next line the peer prints, within `seconds` of real time; `pump` runs between reads.
    std::optional<nlohmann::json> Next(double seconds, const std::function<void()>& pump = {}) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            if (auto line = TakeLine()) {
                auto j = nlohmann::json::parse(*line, nullptr, false);
                if (!j.is_discarded()) return j;
                continue;
            }
            if (pump) pump();
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            pollfd p{stdout_, POLLIN, 0};
            poll(&p, 1, pump ? 2 : 20);
            char buffer[4096];
            ssize_t n = read(stdout_, buffer, sizeof buffer);
            if (n > 0) pending_.append(buffer, size_t(n));
        }
    }

    /// Reads lines until one has `key`; returns it (lines before it are kept in Seen()).
    std::optional<nlohmann::json> WaitFor(const std::string& key, double seconds, const std::function<void()>& pump = {}) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return std::nullopt;
            auto j = Next(left, pump);
            if (!j) return std::nullopt;
            seen_.push_back(*j);
            if (j->is_object() && j->contains(key)) return j;
        }
    }

    const std::vector<nlohmann::json>& Seen() const { return seen_; }

private:
    std::optional<std::string> TakeLine() {
        size_t nl = pending_.find('\n');
        if (nl == std::string::npos) return std::nullopt;
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int stdin_ = -1;
    std::string pending_;
    std::vector<nlohmann::json> seen_;
};

}  // namespace testkit
