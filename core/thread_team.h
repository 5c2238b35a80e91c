#pragma once
// The threads of the parallel loops: the calling thread and a team of
// waiting threads that the program keeps for its whole life.
//
// A thread of the team that has no work spins for a few tens of
// microseconds (loops that follow one another closely then start at once)
// and then sleeps until work comes. The threads of a run wake one another
// (each at most two), so that the calling thread starts its own share after
// waking at most two of them. A waiting thread never spins on while the calling
// thread works alone for long, so the cores that a loaded machine needs are
// left to the other programs. The program decides this itself; a user who
// sets the OpenMP variables of waiting (OMP_WAIT_POLICY, GOMP_SPINCOUNT)
// gets what they ask for.

#include <cstdint>
#include <functional>

namespace thread_team {

// How long a thread of the team spins for work before it sleeps, unless
// the environment says otherwise.
inline constexpr int kSpinMicroseconds = 50;

// How long a thread without work spins before it sleeps.
struct SpinPolicy {
    enum class Kind { kMicroseconds, kPauses, kForever };
    Kind kind = Kind::kMicroseconds;
    std::int64_t amount = 0;
};

// The policy of the two variables' texts (null when unset): GOMP_SPINCOUNT
// (a count of pauses, or "infinite"/"infinity") first, then OMP_WAIT_POLICY
// ("passive": no spin, "active": spin for ever, either case), else
// kSpinMicroseconds.
SpinPolicy SpinPolicyOf(const char* waitPolicy, const char* spinCount);

// Runs body(t) for every t in [0, threads): t = 0 on the calling thread, the
// others on threads of the team, all at once; returns when every call has
// returned. An exception that leaves a call is rethrown here once every call
// has ended (the one of the lowest t when several fail).
//
// When the team is already running work (a call from inside a body, or
// from another thread while the team is busy) only body(0) runs, on the
// calling thread. Returns the number of calls made, 1 to threads (1 for
// threads below 2).
int Run(int threads, const std::function<void(int)>& body);

// The threads of the team asleep waiting for work at this moment.
int SleepingThreads();

}  // namespace thread_team
