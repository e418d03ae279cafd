// The ordered network thread: take what is ready, run new connections' work first, then some of the rest.
#include "engine/net/ServeOrder.h"

#include <boost/asio/post.hpp>

namespace engine::net {

OrderedIoThread::OrderedIoThread() : context_(1) {
    work_.emplace(context_.get_executor());
    thread_ = std::thread([this] { Loop(); });
}

OrderedIoThread::~OrderedIoThread() { Stop(); }

void OrderedIoThread::Stop() {
    if (!thread_.joinable()) return;
    work_.reset();
    context_.stop();
    thread_.join();
    // Work left waiting holds connections: let them go while their context still exists.
    new_.clear();
    others_.clear();
}

bool OrderedIoThread::InThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

void OrderedIoThread::Queue(Task task, bool isNew) { (isNew ? new_ : others_).push_back(std::move(task)); }

void OrderedIoThread::Loop() {
    auto runFront = [](std::deque<Task>& lane) {
        Task task = std::move(lane.front());
        lane.pop_front();
        task();
    };
    while (!context_.stopped()) {
        // Wait for work when there is none; then take everything ready (each piece runs at once or goes to
        // its lane). A look at the sockets comes with it, so a new connection's step is seen here.
        if (new_.empty() && others_.empty()) context_.run_one();
        for (int i = 0; i < kMostTakenAtOnce && context_.poll_one() > 0; ++i) {
        }
        for (int i = 0; i < kNewPerRound && !new_.empty(); ++i) runFront(new_);
        for (int i = 0; i < kOthersPerRound && !others_.empty(); ++i) {
            runFront(others_);
            if (!new_.empty()) break;  // a new connection's step came up: it goes next round
        }
    }
}

}  // namespace engine::net
