#pragma once
// The threads of the parallel loops: the calling thread and a team of
// waiting threads that the program keeps for its whole life.
//
// A thread of the team that has no work spins for a few tens of
// microseconds (loops that follow one another closely then start at once)
// and then sleeps until work comes. It never spins on while the calling
// thread works alone for long, so the cores that a loaded machine needs are
// left to the other programs. The program decides this itself: no variable
// of the environment is read for it.

#include <functional>

namespace thread_team {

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

// How long a thread of the team spins for work before it sleeps.
inline constexpr int kSpinMicroseconds = 50;

}  // namespace thread_team
