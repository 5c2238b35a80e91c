#include "core/debug_log.h"

#include <string>

#include "core/log_writer.h"
#include "core/process_clock.h"

bool DebugLogEnabled = false;

namespace rmbs::logWriter {

void WriteDebugRecord(std::string_view mode, std::string_view function, int line,
                      std::string_view text) {
    if (!DebugLogEnabled) return;
    WriteNumber(SecondsSinceStart());
    Write(",");
    Write(std::string(mode));
    Write(",");
    Write(std::string(function));
    Write(",");
    WriteNumber(line);
    Write(",");
    WriteLine(std::string(text));
}

}  // namespace rmbs::logWriter
