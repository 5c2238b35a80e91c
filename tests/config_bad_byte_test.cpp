// A configuration with a byte that is not UTF-8 (a Latin-1 "é" on line 8)
// is refused by both programs that read XML, naming the byte's own line and
// column; the parser once placed it at line 1, column 39, where it began
// decoding the document.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_support.h"

namespace {

using e2e::ReadFile;
using e2e::WriteFile;

const std::string kLine8 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n<A/>\n<A/>\n<A/>\n<A/>\n<A/>\n<B>caf\xE9 x</B>\n</Config>\n";
const std::string kWhere = "line 8, column 7: invalid byte ' ' at position 2 of a 3-byte sequence";

TEST(ConfigBadByte, LumorunNamesTheLineAndColumnOfTheByte) {
    e2e::ScratchDir dir;
    WriteFile(dir / "config.xml", kLine8);
    const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir.path());
    const std::string error = "Cannot read the configuration document config.xml: " + kWhere + "\n";
    EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
}

TEST(ConfigBadByte, TapevetNamesTheLineAndColumnOfTheByte) {
    e2e::ScratchDir dir;
    WriteFile(dir / "config.xml", kLine8);
    WriteFile(dir / "tape.csv", "L1,100\n");
    e2e::Run(TAPEVET_EXE, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path());
    const std::string log = ReadFile(dir / "log.csv");
    EXPECT_NE(log.find(",Cannot read the configuration document config.xml: " + kWhere + "\n"), std::string::npos)
        << log;
}

}  // namespace
