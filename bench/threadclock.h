#pragma once

#include <ctime>

// Processor time of the calling thread, in milliseconds: on a busy machine the time the thread
// waits while other processes run does not count.
inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}
