#pragma once
// The bundled examples with the tapes their generate_tape.py writes, for the
// end-to-end tests that run an example on a tape of a few loans: a copy of
// the example folder with the script run in it.
//
// The script runs once per example and arguments for the whole suite: the
// first test that needs a tape generates it into the store in the build
// folder (GENERATED_EXAMPLES_DIR), the others copy it from there. Starting
// Python and generating cost more than many a test's runs; hundreds of
// tests, most of them in tables of cases, took a tape.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Makes `target` (a folder that is missing or empty) a copy of
// examples/<example> with the files that its generate_tape.py writes when
// run there with `arguments` (the number of loans, then the script's own
// options): every file as a copy of the example in which the script ran
// holds it. The store's copy is taken only while every file of the example
// is as it was when the store's was generated; otherwise, or where the
// store cannot be written, the script runs as before. Gives the script's
// exit code (0 for a copy of the store's), or -1 where python3 is not found.
int CopyGeneratedExample(const std::string& example, const std::vector<std::string>& arguments,
                         const std::filesystem::path& target);

// The text of the file `name` that examples/<example>/generate_tape.py
// writes with `arguments` (a tape), from the store as above; empty where
// the script failed.
std::string GeneratedFile(const std::string& example, const std::vector<std::string>& arguments,
                          const std::string& name);

}  // namespace e2e
