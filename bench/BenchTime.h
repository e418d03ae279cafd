// Clocks and the median the benches report with.
#pragma once
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchtime {
// Clocks in seconds, useful as differences between two readings, and a median. CPU time adds up
// all threads of the process, so it can outrun wall time.
inline double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
inline double WallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Sorts its own copy; {4, 1, 3, 2} gives 0.5 * (2 + 3) = 2.5, and an empty list gives 0.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}  // namespace benchtime
