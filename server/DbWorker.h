// The one thread that talks to the database, so that no network thread ever waits on it. Jobs queue up
// (bounded); the thread takes what is waiting, runs it in one transaction and commits once, then reports
// each job's outcome. Session jobs are urgent: they are committed in a group of their own, and a group of
// other jobs that is running when one arrives is cut short (after a few jobs) and committed, so a session
// waits for neither. Two urgent groups never follow each other while other jobs wait. A job is reported as stored only after the commit that holds it.
// When the grouped commit fails, each job of the group is tried again alone, so one bad job fails alone.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/AccountStore.h"

namespace server {

class DbWorker {
public:
    struct Job {
        /// The database work; false when a statement failed. May run more than once (after a failed
        /// group), so it recomputes everything it reports.
        std::function<bool(AccountStore&)> work;
        /// Runs on the database thread after the commit: true when the work is stored.
        std::function<void(bool stored)> done;
    };

    DbWorker(AccountStore& store, size_t maxPending, size_t maxGroup);
    ~DbWorker();
    /// Queues a job; false (and the job is dropped unrun) when `maxPending` jobs are waiting or the worker
    /// stops. `urgent` jobs (sessions) go before the others.
    bool Post(Job job, bool urgent);
    /// Runs what is queued, then ends the thread.
    void Stop();
    size_t Pending() const;

    /// Jobs a group of other jobs runs at least before an urgent job cuts it short.
    static constexpr size_t kLeastBeforeCut = 16;

private:
    void Loop();
    void RunGroup(std::deque<Job>& group, bool urgentGroup);
    void Report(std::deque<Job>& group, const std::vector<bool>& outcome);

    AccountStore& store_;
    const size_t maxPending_;
    const size_t maxGroup_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> urgent_, normal_;
    std::atomic<size_t> urgentWaiting_{0};
    bool lastWasUrgent_ = false;  // touched by the thread only
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
