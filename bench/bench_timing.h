// Timing for the benchmark programs: a seconds clock and medians.
#pragma once
#include <windows.h>
#include <algorithm>
#include <vector>

namespace bench {

inline double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / frequency;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median of `runs` timed calls of fn, in seconds.
template <class Fn>
double MedianOf(int runs, Fn fn) {
    std::vector<double> t;
    t.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        double t0 = Now();
        fn();
        t.push_back(Now() - t0);
    }
    return Median(std::move(t));
}

}  // namespace bench
