#pragma once
// The program's single critical section. Steps that add to pool figures shared
// by all loans (members of an algorithm, the run state) from inside the
// parallel loops hold it while they do. It is re-entrant: some country steps
// call other steps that take it again while they hold it.

#include <mutex>

class ProgramLock {
public:
    // Held for the lifetime of the object, released also when the guarded
    // step throws.
    class Guard {
    public:
        Guard() : lock_(Mutex()) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::lock_guard<std::recursive_mutex> lock_;
    };

    static std::recursive_mutex& Mutex();
};
