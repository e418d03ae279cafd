#include "server/DbWorker.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace server {

DbWorker::DbWorker(AccountStore& store, size_t maxPending, size_t maxGroup)
    : store_(store), maxPending_(std::max<size_t>(1, maxPending)), maxGroup_(std::max<size_t>(1, maxGroup)) {
    thread_ = std::thread([this] { Loop(); });
}

DbWorker::~DbWorker() { Stop(); }

bool DbWorker::Post(Job job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || urgent_.size() + normal_.size() >= maxPending_) return false;
        (urgent ? urgent_ : normal_).push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

size_t DbWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return urgent_.size() + normal_.size();
}

void DbWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void DbWorker::Loop() {
    std::deque<Job> group;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !urgent_.empty() || !normal_.empty(); });
            if (urgent_.empty() && normal_.empty()) return;  // stopping, nothing left
            while (group.size() < maxGroup_ && !urgent_.empty()) {
                group.push_back(std::move(urgent_.front()));
                urgent_.pop_front();
            }
            while (group.size() < maxGroup_ && !normal_.empty()) {
                group.push_back(std::move(normal_.front()));
                normal_.pop_front();
            }
        }
        RunGroup(group);
        group.clear();
    }
}

void DbWorker::RunGroup(std::deque<Job>& group) {
    auto safe = [this](Job& job) {
        try {
            return job.work(store_);
        } catch (const std::exception& e) {
            spdlog::error("server database: a job failed: {}", e.what());
            return false;
        }
    };
    std::vector<bool> outcome(group.size(), false);
    // A database that cannot even begin fails the whole group at once (no per-job waits).
    if (!store_.Begin()) {
        Report(group, outcome);
        return;
    }
    bool all = true;
    for (auto& job : group) all = safe(job) && all;
    bool stored = false;
    if (all) {
        stored = store_.Commit();
    } else {
        store_.Rollback();
    }
    if (stored) {
        outcome.assign(group.size(), true);
    } else if (group.size() > 1) {
        // Each alone in its own transaction, so one failing job fails alone.
        for (size_t i = 0; i < group.size(); ++i) {
            if (!store_.Begin()) break;
            if (safe(group[i])) {
                outcome[i] = store_.Commit();
            } else {
                store_.Rollback();
            }
        }
    }
    Report(group, outcome);
}

void DbWorker::Report(std::deque<Job>& group, const std::vector<bool>& outcome) {
    for (size_t i = 0; i < group.size(); ++i) {
        if (!group[i].done) continue;
        try {
            group[i].done(outcome[i]);
        } catch (const std::exception& e) {
            spdlog::error("server: an answer failed: {}", e.what());
        }
    }
}

}  // namespace server
