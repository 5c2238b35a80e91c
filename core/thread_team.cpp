#include "core/thread_team.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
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

class Team {
public:
    int Run(int threads, const std::function<void(int)>& body) {
        if (threads < 2 || insideTeam || busy_.exchange(true, std::memory_order_acquire)) {
            RunAlone(body);
            return 1;
        }
        try {
            Grow(threads - 1);
        } catch (...) {
            busy_.store(false, std::memory_order_release);
            throw;
        }
        failures_.assign(static_cast<std::size_t>(threads), nullptr);
        pending_.store(threads - 1, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            body_ = &body;
            threads_ = threads;
            generation_.fetch_add(1, std::memory_order_release);
        }
        work_.notify_all();

        insideTeam = true;
        try {
            body(0);
        } catch (...) {
            failures_[0] = std::current_exception();
        }
        insideTeam = false;

        if (!SpinUntil([this] { return pending_.load(std::memory_order_acquire) == 0; })) {
            std::unique_lock<std::mutex> lock(mutex_);
            done_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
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
        while (static_cast<int>(workers_.size()) < count) {
            const int index = static_cast<int>(workers_.size()) + 1;
            // The work about to be given is new to the thread.
            const std::uint64_t seen = generation_.load(std::memory_order_relaxed);
            std::thread worker([this, index, seen] { Serve(index, seen); });
            worker.detach();
            workers_.push_back(index);
        }
    }

    // The life of the team's thread `index` (1 up), which has seen the work
    // of generation `seen`.
    void Serve(int index, std::uint64_t seen) {
        insideTeam = true;
        for (;;) {
            if (!SpinUntil([this, seen] { return generation_.load(std::memory_order_acquire) != seen; })) {
                std::unique_lock<std::mutex> lock(mutex_);
                sleeping_.fetch_add(1, std::memory_order_relaxed);
                work_.wait(lock, [this, seen] { return generation_.load(std::memory_order_relaxed) != seen; });
                sleeping_.fetch_sub(1, std::memory_order_relaxed);
            }
            // The work and its generation are read together: a thread that
            // woke late must not take the next work for the one it missed.
            const std::function<void(int)>* body;
            int threads;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen = generation_.load(std::memory_order_relaxed);
                body = body_;
                threads = threads_;
            }
            if (index >= threads) continue;
            try {
                (*body)(index);
            } catch (...) {
                failures_[static_cast<std::size_t>(index)] = std::current_exception();
            }
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                done_.notify_one();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<int> pending_{0};
    std::atomic<bool> busy_{false};
    std::atomic<int> sleeping_{0};
    const std::function<void(int)>* body_ = nullptr;
    int threads_ = 0;
    std::vector<std::exception_ptr> failures_;
    std::vector<int> workers_;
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
