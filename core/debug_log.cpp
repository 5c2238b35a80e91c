#include "core/debug_log.h"

#include <mutex>
#include <set>
#include <string>

#include "core/log_writer.h"
#include "core/process_clock.h"

bool DebugLogEnabled = false;

namespace rmbs::logWriter {

void WriteDebugRecord(std::string_view mode, std::string_view function, int line,
                      std::string_view text) {
    if (!DebugLogEnabled) return;
    // The record goes to the log in one write: a debug run writes tens of
    // thousands of records, and the log is flushed at every write.
    std::string record = NumberText(SecondsSinceStart());
    record.append(",").append(mode).append(",").append(function).append(",");
    record.append(NumberText(line)).append(",").append(text);
    WriteLine(record);
}

void WriteDebugRecordOnce(std::string_view mode, std::string_view function, int line,
                          std::string_view text) {
    if (!DebugLogEnabled) return;
    static std::mutex lock;
    static std::set<std::string, std::less<>> written;
    {
        std::lock_guard guard(lock);
        std::string key;
        key.append(mode).append(1, '\0').append(function).append(1, '\0').append(text);
        if (!written.insert(std::move(key)).second) return;
    }
    WriteDebugRecord(mode, function, line, text);
}

}  // namespace rmbs::logWriter
