#pragma once
// Section time profiler: time is charged to the innermost open section only.
// Not thread-safe: entered and left on the main thread, outside parallel loops.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

class TimeProfiler {
public:
    // A reading of a steady clock in nanoseconds. The program's instance
    // reads std::chrono::steady_clock; tests give a clock they move by hand.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t SteadyNanoseconds();

    // The process-wide instance, created during static initialisation with the
    // section "Default" open.
    static TimeProfiler& Instance();

    // Resets the instance to a fresh start ("Default" open) on `clock`. Used
    // once at start-up and by tests.
    static void Create(Clock clock = SteadyNanoseconds);
    static void Enter(const std::string& module, const std::string& function);
    static void Leave();
    // The report text; closes the innermost open section first.
    static std::string Report();

    // One line of the report: the share of `total` in percent (rounded up to
    // hundredths, two significant digits, width 4) and the seconds (six
    // significant digits, width 15).
    static std::string ReportLine(const std::string& key, double seconds, double total);

    // Opens a section for the lifetime of the object.
    class Section {
    public:
        Section(const std::string& module, const std::string& function) { Enter(module, function); }
        ~Section() { Leave(); }
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;
    };

private:
    struct Open {
        double* moduleTotal;    // total under the module name
        double* functionTotal;  // total under "+---<module>\<function>"
    };

    explicit TimeProfiler(Clock clock);
    void ChargeTop(std::int64_t now);
    void DoEnter(const std::string& module, const std::string& function);
    void DoLeave(std::int64_t now);
    std::string DoReport();

    Clock clock_;
    std::unordered_map<std::string, double> totals_;
    std::deque<Open> stack_;
    std::int64_t start_;
    std::int64_t lastMark_;
};
