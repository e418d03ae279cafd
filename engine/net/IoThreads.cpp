// Threads running one Asio context.
#include "engine/net/IoThreads.h"

#include <algorithm>

namespace engine::net {

IoThreads::IoThreads(int count) : context_(std::max(1, count)) {
    work_.emplace(context_.get_executor());
    for (int i = 0; i < std::max(1, count); ++i) threads_.emplace_back([this] { context_.run(); });
}

IoThreads::~IoThreads() { Stop(); }

void IoThreads::Stop() {
    if (threads_.empty()) return;
    work_.reset();
    context_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

bool IoThreads::InThisThread() const {
    auto me = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(), [me](const std::thread& t) { return t.get_id() == me; });
}

}  // namespace engine::net
