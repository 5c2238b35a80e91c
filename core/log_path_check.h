#pragma once
// What a log path may hold before a run writes its log there.

#include <string>

namespace rmbs::logWriter {

// True when `path` holds a regular file (links followed) that is neither
// empty nor a log of an earlier run of these programs (LooksLikeRunLog): a
// tape, a configuration or a result named in the log's place by a slip of
// the command line. Such a file is not the run's to replace. False for a
// missing path, a folder and a device.
bool HoldsOtherThanALog(const std::string& path);

}  // namespace rmbs::logWriter
