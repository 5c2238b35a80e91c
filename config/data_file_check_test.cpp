// A tape named by two data files is refused before any loan is read,
// however its two paths spell it.

#include "config/data_file_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/testing/config_test_support.h"

namespace {

namespace fs = std::filesystem;

// Turns the outcome into text the table can compare: the message of a refusal, or "" when the
// tapes are accepted. An exception not derived from std::runtime_error passes through and fails
// the test.
std::string Refusal(const std::vector<std::string>& tapes) {
    try {
        CheckEachTapeOnce(tapes, "Country UK");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(DataFileCheck, OneTapeOfTwoDataFilesIsRefusedNamingBoth) {
    const configtest::ScratchDir scratch;
    const fs::path dir = scratch.File("");
    // The directory has to exist for the file system to resolve sub/../a.csv through it.
    fs::create_directories(dir / "sub");
    // Both tapes hold the same row, so the "two tapes" case also shows that equal contents do not
    // make one tape.
    for (const char* name : {"a.csv", "b.csv"}) scratch.Write(name, "1,L1\n");
    fs::create_symlink(dir / "a.csv", dir / "link.csv");
    const std::string a = (dir / "a.csv").string();
    // The whole message is compared, so a change to its wording in CheckEachTapeOnce has to be
    // made here too.
    const std::string head = "CONFIG,Country UK, RunOptions/DataFiles: ";
    const std::string tail = " name one tape: each of its loans would count twice; name each tape once";
    // An empty `refusal` means the tapes must be accepted. The paths in a refusal are expected as
    // each DataFile spells them, not resolved.
    const struct {
        const char* what;
        std::vector<std::string> tapes;
        std::string refusal;
    } cases[] = {
        {"two tapes", {a, (dir / "b.csv").string()}, ""},
        {"a data file without a tape", {a, ""}, ""},
        {"one text twice", {a, a}, head + "DataFile 1 (FileNameInput " + a + ") and DataFile 2 (FileNameInput " + a + ")" + tail},
        {"another spelling", {(dir / "b.csv").string(), a, (dir / "sub/../a.csv").string()},
         head + "DataFile 2 (FileNameInput " + a + ") and DataFile 3 (FileNameInput " + (dir / "sub/../a.csv").string() +
             ")" + tail},
        {"a link", {(dir / "link.csv").string(), a},
         head + "DataFile 1 (FileNameInput " + (dir / "link.csv").string() + ") and DataFile 2 (FileNameInput " + a +
             ")" + tail},
        // A tape that does not exist yet is compared by its resolved path.
        {"a missing tape twice", {(dir / "none.csv").string(), (dir / "./none.csv").string()},
         head + "DataFile 1 (FileNameInput " + (dir / "none.csv").string() + ") and DataFile 2 (FileNameInput " +
             (dir / "./none.csv").string() + ")" + tail},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure; EXPECT_EQ then lets the remaining cases run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.tapes), c.refusal);
    }
}

}  // namespace
