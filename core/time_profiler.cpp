#include "core/time_profiler.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>
#include <utility>

namespace {

double Seconds(std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1e9; }

TimeProfiler* instance = nullptr;

// Builds the instance before main starts.
const bool created = (TimeProfiler::Create(), true);

}  // namespace

std::int64_t TimeProfiler::SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimeProfiler::TimeProfiler(Clock clock) : clock_(std::move(clock)), start_(clock_()), lastMark_(start_) {}

TimeProfiler& TimeProfiler::Instance() {
    if (!instance) Create();
    return *instance;
}

void TimeProfiler::Create(Clock clock) {
    delete instance;
    instance = new TimeProfiler(std::move(clock));
    instance->DoEnter("Default", "");
}

void TimeProfiler::Enter(const std::string& module, const std::string& function) {
    Instance().DoEnter(module, function);
}

void TimeProfiler::Leave() {
    TimeProfiler& profiler = Instance();
    profiler.DoLeave(profiler.clock_());
}

std::string TimeProfiler::Report() { return Instance().DoReport(); }

void TimeProfiler::ChargeTop(std::int64_t now) {
    if (stack_.empty()) return;
    const double d = Seconds(lastMark_, now);
    *stack_.back().moduleTotal += d;
    *stack_.back().functionTotal += d;
}

// Each change of section reads the clock once, so that the sections' times
// add up to the total: no time falls between two sections.
void TimeProfiler::DoEnter(const std::string& module, const std::string& function) {
    const std::int64_t now = clock_();
    ChargeTop(now);
    // Map nodes never move, so the open section keeps pointers to its totals.
    double* moduleTotal = &totals_[module];
    double* functionTotal = &totals_["+---" + module + "\\" + function];
    stack_.push_back({moduleTotal, functionTotal});
    lastMark_ = now;
}

void TimeProfiler::DoLeave(std::int64_t now) {
    ChargeTop(now);
    if (!stack_.empty()) stack_.pop_back();
    lastMark_ = now;
}

std::string TimeProfiler::ReportLine(const std::string& key, double seconds, double total) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const double share = std::ceil(seconds / total * 10000) / 100;
    out << " [ " << std::setprecision(2) << std::setw(4) << share << "% ],"
        << std::setprecision(6) << std::setw(15) << seconds << "," << key << "\n";
    return out.str();
}

std::string TimeProfiler::DoReport() {
    const std::int64_t now = clock_();
    const double total = Seconds(start_, now);
    DoLeave(now);
    const std::map<std::string, double> ordered(totals_.begin(), totals_.end());

    std::ostringstream out;
    out.imbue(std::locale::classic());
    auto line = [&](const std::string& key, double s) { out << ReportLine(key, s, total); };

    out << "\n============================\n"
        << "RMBS TIME PROFILER\n\n"
        << "Unit:,SECONDS\n";
    out << "Total duration of running:," << total << "\n\n";
    out << "Module time profiling results:\n"
        << "[<PERCENT>],<ACCUM. DURATION>,<MODULE NAME>\n";
    for (const auto& [key, s] : ordered)
        if (key.empty() || key[0] != '+') line(key, s);
    out << "\n"
        << "Module\\Function time profiling results:\n"
        << "[<PERCENT>],<ACCUM. DURATION>,<MODULE\\Function NAME>\n";
    for (const auto& [key, s] : ordered)
        if (!key.empty() && key[0] == '+') line(key, s);
    out << "\n============================\n";
    return out.str();
}
