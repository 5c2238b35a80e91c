#include "core/thread_team.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace thread_team {

namespace {

// A moment's pause in a spin: lets the other hardware thread of the core run.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// The policy of the program's environment, read once.
const SpinPolicy& Policy() {
    static const SpinPolicy policy = SpinPolicyOf(std::getenv("OMP_WAIT_POLICY"), std::getenv("GOMP_SPINCOUNT"));
    return policy;
}

// Spins until done() or the policy's spin has passed; true when done().
template <class Done>
bool SpinUntil(Done&& done) {
    const SpinPolicy& policy = Policy();
    switch (policy.kind) {
        case SpinPolicy::Kind::kForever:
            while (!done()) Pause();
            return true;
        case SpinPolicy::Kind::kPauses:
            for (std::int64_t i = 0; i < policy.amount; ++i) {
                if (done()) return true;
                Pause();
            }
            return done();
        case SpinPolicy::Kind::kMicroseconds:
            break;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(policy.amount);
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= deadline) return done();
    }
}

// True on the team's threads, and on a calling thread while it runs its own
// share of the work.
thread_local bool insideTeam = false;

// The run a team's thread is given, in one word so that a thread reads the
// two together: the generation counts the runs, the low bits hold the
// number of calls of the run.
constexpr int kThreadBits = 16;
constexpr std::uint64_t Word(std::uint64_t generation, int threads) {
    return generation << kThreadBits | static_cast<std::uint64_t>(threads);
}
constexpr std::uint64_t GenerationOf(std::uint64_t word) { return word >> kThreadBits; }
constexpr int ThreadsOf(std::uint64_t word) {
    return static_cast<int>(word & ((std::uint64_t{1} << kThreadBits) - 1));
}

// What one thread of the team sleeps on, alone on its cache line: a thread
// woken costs its waker a call into the kernel, and only sleepers are woken.
struct alignas(64) Sleeper {
    static constexpr int kAwake = 0;
    static constexpr int kAsleep = 1;
    std::atomic<int> state{kAwake};
};

class Team {
public:
    int Run(int threads, const std::function<void(int)>& body) {
        if (threads < 2 || insideTeam || busy_.exchange(true, std::memory_order_acquire)) {
            RunAlone(body);
            return 1;
        }
        try {
            // No more threads than the word can count.
            if (threads >= (1 << kThreadBits))
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            Grow(threads - 1);
        } catch (...) {
            busy_.store(false, std::memory_order_release);
            throw;
        }
        failures_.assign(static_cast<std::size_t>(threads), nullptr);
        pending_.store(threads - 1, std::memory_order_relaxed);
        body_ = &body;
        // Releases the body, the failures and the threads grown with the
        // word; sequentially consistent against a sleeper's going to sleep.
        word_.store(Word(++generation_, threads), std::memory_order_seq_cst);
        Wake(0, threads);

        insideTeam = true;
        try {
            body(0);
        } catch (...) {
            failures_[0] = std::current_exception();
        }
        insideTeam = false;

        // The last thread to end wakes this one only when it sleeps.
        int pending = pending_.load(std::memory_order_acquire);
        if (pending != 0 && !SpinUntil([this, &pending] {
                return (pending = pending_.load(std::memory_order_acquire)) == 0;
            })) {
            while (pending != 0) {
                pending_.wait(pending, std::memory_order_acquire);
                pending = pending_.load(std::memory_order_acquire);
            }
        }
        std::exception_ptr failure;
        for (const std::exception_ptr& f : failures_)
            if (f && !failure) failure = f;
        busy_.store(false, std::memory_order_release);
        if (failure) std::rethrow_exception(failure);
        return threads;
    }

    int Sleeping() const { return sleeping_.load(std::memory_order_relaxed); }

private:
    static void RunAlone(const std::function<void(int)>& body) {
        const bool outer = insideTeam;
        insideTeam = true;
        try {
            body(0);
        } catch (...) {
            insideTeam = outer;
            throw;
        }
        insideTeam = outer;
    }

    // Starts threads until the team has `count` of them.
    void Grow(int count) {
        sleepers_.reserve(static_cast<std::size_t>(count) + 1);
        if (sleepers_.empty()) sleepers_.push_back(nullptr);  // the calling thread's place
        while (static_cast<int>(sleepers_.size()) <= count) {
            const int index = static_cast<int>(sleepers_.size());
            auto sleeper = std::make_unique<Sleeper>();
            Sleeper* const own = sleeper.get();
            // The work about to be given is new to the thread.
            const std::uint64_t seen = generation_;
            std::thread worker([this, index, own, seen] { Serve(index, *own, seen); });
            worker.detach();
            sleepers_.push_back(std::move(sleeper));
        }
    }

    // The calls of a run are woken as a tree: call t's thread wakes those of
    // calls 2t+1 and 2t+2. The calling thread then wakes at most two threads
    // before it begins its own call, instead of every thread of the team.
    void Wake(int index, int threads) const {
        for (int child = 2 * index + 1; child <= 2 * index + 2 && child < threads; ++child) {
            Sleeper& sleeper = *sleepers_[static_cast<std::size_t>(child)];
            if (sleeper.state.exchange(Sleeper::kAwake, std::memory_order_seq_cst) == Sleeper::kAsleep)
                sleeper.state.notify_one();
        }
    }

    // Sleeps until a run after generation `seen` is given.
    void Sleep(Sleeper& sleeper, std::uint64_t seen) {
        sleeping_.fetch_add(1, std::memory_order_relaxed);
        // Said asleep before the word is read again: either this thread sees
        // the new run, or its waker sees it asleep (both sequentially
        // consistent), so no wake is lost.
        sleeper.state.store(Sleeper::kAsleep, std::memory_order_seq_cst);
        if (GenerationOf(word_.load(std::memory_order_seq_cst)) == seen) {
            while (sleeper.state.load(std::memory_order_acquire) == Sleeper::kAsleep)
                sleeper.state.wait(Sleeper::kAsleep, std::memory_order_acquire);
        }
        sleeper.state.store(Sleeper::kAwake, std::memory_order_relaxed);
        sleeping_.fetch_sub(1, std::memory_order_relaxed);
    }

    // The life of the team's thread `index` (1 up), which has seen the runs
    // up to generation `seen`.
    void Serve(int index, Sleeper& sleeper, std::uint64_t seen) {
        insideTeam = true;
        for (;;) {
            std::uint64_t word = 0;
            const auto given = [this, &word, seen] {
                word = word_.load(std::memory_order_acquire);
                return GenerationOf(word) != seen;
            };
            if (!SpinUntil(given)) {
                // A run that does not need this thread does not wake it: a
                // later one that does will.
                Sleep(sleeper, seen);
                // A wake may come late, for a run this thread has already
                // seen while it spun.
                if (!given()) continue;
            }
            seen = GenerationOf(word);
            const int threads = ThreadsOf(word);
            // Not a call of this run: the run may end without this thread,
            // and the next one be given, so nothing of it is read.
            if (index >= threads) continue;
            // The run cannot end before this call does: its body is still
            // the one given with the word.
            Wake(index, threads);
            try {
                (*body_)(index);
            } catch (...) {
                failures_[static_cast<std::size_t>(index)] = std::current_exception();
            }
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
        }
    }

    std::atomic<std::uint64_t> word_{0};
    std::atomic<int> pending_{0};
    std::atomic<bool> busy_{false};
    std::atomic<int> sleeping_{0};
    // Written by the calling thread only while it holds busy_.
    std::uint64_t generation_ = 0;
    const std::function<void(int)>* body_ = nullptr;
    std::vector<std::exception_ptr> failures_;
    // One per call place (none for the calling thread's), kept at one
    // address while its thread lives.
    std::vector<std::unique_ptr<Sleeper>> sleepers_;
};

// The team lives as long as the process: its threads sleep in it when the
// program ends, so it is never destroyed.
Team& TheTeam() {
    static Team* const team = new Team;
    return *team;
}

bool SameText(const char* text, const char* expected) {
    for (; *text != '\0' && *expected != '\0'; ++text, ++expected)
        if (std::tolower(static_cast<unsigned char>(*text)) != *expected) return false;
    return *text == '\0' && *expected == '\0';
}

}  // namespace

SpinPolicy SpinPolicyOf(const char* waitPolicy, const char* spinCount) {
    if (spinCount != nullptr && *spinCount != '\0') {
        if (SameText(spinCount, "infinite") || SameText(spinCount, "infinity"))
            return {SpinPolicy::Kind::kForever, 0};
        std::int64_t count = 0;
        const char* const end = spinCount + std::strlen(spinCount);
        const auto [rest, error] = std::from_chars(spinCount, end, count);
        if (error == std::errc() && rest == end && count >= 0) return {SpinPolicy::Kind::kPauses, count};
    }
    if (waitPolicy != nullptr) {
        if (SameText(waitPolicy, "passive")) return {SpinPolicy::Kind::kPauses, 0};
        if (SameText(waitPolicy, "active")) return {SpinPolicy::Kind::kForever, 0};
    }
    return {SpinPolicy::Kind::kMicroseconds, kSpinMicroseconds};
}

int Run(int threads, const std::function<void(int)>& body) { return TheTeam().Run(threads, body); }

int SleepingThreads() { return TheTeam().Sleeping(); }

}  // namespace thread_team
