/*
 * Prints the calling thread's CPU time to stderr when KALVO_TCPU is set.
 */
#pragma once
#include <ctime>
#include <cstdio>
#include <cstdlib>
inline void TCPU(const char* what) {
    if (!std::getenv("KALVO_TCPU")) return;
    timespec t; clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    std::fprintf(stderr, "TCPU %8.1f ms %s\n", t.tv_sec * 1e3 + t.tv_nsec / 1e6, what);
}
