#pragma once
// How many CPUs this process may run on: its affinity mask (taskset, a
// container's cpuset), not the machine's count, so that work split across
// threads makes no more of them than can run at once.
namespace eng {

// At least 1.
unsigned usableCpuCount();

}  // namespace eng
