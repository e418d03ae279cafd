/*
 * Runs posted database jobs on one thread, many to a transaction, and reports each outcome
 * afterwards. Post fills two queues under the mutex; Loop moves up to maxGroup_ jobs from one of
 * them into a group, and RunGroup executes it without that lock, so posting goes on meanwhile.
 * Report calls the callbacks last, once the outcome of the whole group is known.
 */
#include "server/DbWorker.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace server {

// Both limits are at least 1: with 0, Post would refuse every job, or Loop would keep taking empty
// groups.
DbWorker::DbWorker(AccountStore& store, size_t maxPending, size_t maxGroup)
    : store_(store), maxPending_(std::max<size_t>(1, maxPending)), maxGroup_(std::max<size_t>(1, maxGroup)) {
    thread_ = std::thread([this] { Loop(); });
}

DbWorker::~DbWorker() { Stop(); }

bool DbWorker::Post(Job job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        // The limit counts both queues together, but not the group that is running.
        if (stopping_ || urgent_.size() + normal_.size() >= maxPending_) return false;
        (urgent ? urgent_ : normal_).push_back(std::move(job));
        if (urgent) urgentWaiting_ = urgent_.size();
    }
    wake_.notify_one();
    return true;
}

size_t DbWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return urgent_.size() + normal_.size();
}

// Can be called again, as the destructor does after an earlier Stop. A job must not call it, since
// the thread would then join itself.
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
        bool urgentGroup = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !urgent_.empty() || !normal_.empty(); });
            if (urgent_.empty() && normal_.empty()) return;  // stopping, nothing left
            // With both queues filled, the groups alternate: urgent, other, urgent. If only one
            // queue has jobs, it is taken whatever ran last.
            urgentGroup = !urgent_.empty() && (!lastWasUrgent_ || normal_.empty());
            auto& from = urgentGroup ? urgent_ : normal_;
            while (group.size() < maxGroup_ && !from.empty()) {
                group.push_back(std::move(from.front()));
                from.pop_front();
            }
            urgentWaiting_ = urgent_.size();
        }
        lastWasUrgent_ = urgentGroup;
        RunGroup(group, urgentGroup);
        group.clear();
    }
}

void DbWorker::RunGroup(std::deque<Job>& group, bool urgentGroup) {
    // An exception counts as a failed job, so it does not end the thread.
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
    size_t ran = 0;
    for (; ran < group.size(); ++ran) {
        // An urgent job came: commit what ran so far, the rest goes back to the front of its queue.
        if (!urgentGroup && ran >= kLeastBeforeCut && urgentWaiting_.load() > 0) break;
        // The job is called before `all` is tested, so the jobs after a failed one still run.
        all = safe(group[ran]) && all;
    }
    if (ran < group.size()) {
        {
            std::lock_guard lock(mutex_);
            // These jobs have not run. Going back in front, in their old order, keeps them ahead
            // of jobs posted later.
            normal_.insert(normal_.begin(), std::make_move_iterator(group.begin() + long(ran)),
                           std::make_move_iterator(group.end()));
        }
        group.erase(group.begin() + long(ran), group.end());
        outcome.resize(ran);
    }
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
            // When the database cannot begin, the remaining jobs keep their false outcome. A group
            // of one is not retried, as it already ran alone.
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

// An exception from one callback is caught, so the others still get their outcome.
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
