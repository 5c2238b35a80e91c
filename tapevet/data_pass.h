#pragma once
// The pass over the data tape: every line is split, transformed, written to
// the normalised tape and checked.

#include <cstdint>
#include <string>

#include "core/commit/run_files.h"

// Adds 1 to `rows` per line read and the byte sizes of the checked rows to
// `sizeBytes`. The normalised tape is one of the run's `files`, closed
// (complete) when the pass returns. Throws "Cannot open file: <path>",
// "Cannot write in file: <path>", "<header path> is incorrect." and the
// header-line errors.
int RunDataPass(const std::string& dataPath, const std::string& normalisedPath, const std::string& headerPath,
                std::uint32_t& rows, std::uint64_t& sizeBytes, lumo::files::RunFiles& files);
// The same for a pass alone: its normalised tape takes its name when the
// pass succeeds.
int RunDataPass(const std::string& dataPath, const std::string& normalisedPath, const std::string& headerPath,
                std::uint32_t& rows, std::uint64_t& sizeBytes);
