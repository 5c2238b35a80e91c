// The secured model file: scrambling, reading and the secured assumptions.

#include "config/secure_model_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/config_parser.h"
#include "config/testing/config_test_support.h"
#include "core/codes.h"

namespace {

using configtest::ScratchDir;
using configtest::TestAssumptions;

TEST(SecureModelFile, ScramblingIsItsOwnInverseWithTheRepeatingKey) {
    const std::string key = "abcdefghijkl";
    // Byte i is combined with key letter i modulo 12: 13 bytes reuse "a".
    const std::string plain(13, '\0');
    const std::string scrambled = UnscrambleModelSecureFile(plain, key);
    // A zero byte combined by exclusive or gives the key letter itself, so the result spells out
    // the key as applied: twelve letters, then the index wraps to 0 and the thirteenth byte is "a"
    // again.
    EXPECT_EQ(scrambled, "abcdefghijkla");
    const std::string document = "<Root><Country><Code>UK</Code></Country></Root>";
    EXPECT_NE(UnscrambleModelSecureFile(document, key), document);
    EXPECT_EQ(UnscrambleModelSecureFile(UnscrambleModelSecureFile(document, key), key), document);
    // With no bytes the loop over the content never runs, so the key is not touched.
    EXPECT_EQ(UnscrambleModelSecureFile("", key), "");
}

TEST(SecureModelFile, ReadsAndUnscramblesAFile) {
    ScratchDir dir;
    const std::string document = "<Root>\r\n<A>\xc3\xa9</A>\n</Root>\n";
    // The file is scrambled with whatever key the environment yields now, the one
    // ReadModelSecureFile looks up again, so the test holds with or without the setting.
    const std::string path = dir.Write("m.sec", UnscrambleModelSecureFile(document, SecureModelKey()));
    // Binary reading: the carriage return survives.
    EXPECT_EQ(ReadModelSecureFile(path), document);
    // A failed open is not reported: the content stays empty, and a caller cannot tell a missing
    // file from an empty one.
    EXPECT_EQ(ReadModelSecureFile(dir.File("missing.sec")), "");
}

TEST(SecureModelFile, TheKeyComesFromTheSettingWithTheBuiltInDefault) {
    const char* saved = std::getenv("LUMO_SECURE_MODEL_KEY");
    // Copied before the first change, since unsetenv and setenv may invalidate the pointer getenv
    // returned; afterwards `saved` serves only as a null test.
    const std::string savedValue = saved ? saved : "";
    unsetenv("LUMO_SECURE_MODEL_KEY");
    const std::string builtIn = SecureModelKey();
    EXPECT_EQ(builtIn.size(), 12u);
    for (char c : builtIn) EXPECT_TRUE(c >= 'a' && c <= 'z');
    // Set but empty counts as not set, otherwise the empty key would leave the bytes scrambled.
    setenv("LUMO_SECURE_MODEL_KEY", "", 1);
    EXPECT_EQ(SecureModelKey(), builtIn);
    setenv("LUMO_SECURE_MODEL_KEY", "zyxwvutsrqpo", 1);
    EXPECT_EQ(SecureModelKey(), "zyxwvutsrqpo");
    ScratchDir dir;
    // Scrambled with the literal key, not SecureModelKey(), so reading it back shows that the
    // setting is looked up at each call.
    const std::string path = dir.Write("m.sec", UnscrambleModelSecureFile("<R/>", "zyxwvutsrqpo"));
    EXPECT_EQ(ReadModelSecureFile(path), "<R/>");
    if (saved)
        setenv("LUMO_SECURE_MODEL_KEY", savedValue.c_str(), 1);
    else
        unsetenv("LUMO_SECURE_MODEL_KEY");
}

TEST(SecureModelFile, AssumptionsOfTheRunCountryAreLoadedAfterTheConfiguration) {
    ScratchDir dir;
    // The zero byte ends the document: what follows it is never parsed.
    const std::string plain =
        "<S><Country><Code>UK</Code><Model><Assumptions><ModelAssumptions><AssumptionGroup><Assumption>"
        "<Code>aMaxDTI</Code><Datatype>DECIMAL</Datatype><Value>9</Value></Assumption></AssumptionGroup>"
        "</ModelAssumptions></Assumptions></Model></Country>"
        "<Country><Code>IRL</Code><Model><Assumptions><ModelAssumptions><AssumptionGroup><Assumption>"
        "<Code>aMaxDTI</Code><Datatype>DECIMAL</Datatype><Value>4.5</Value></Assumption></AssumptionGroup>"
        "</ModelAssumptions></Assumptions><Assumptions><DealAssumptions><AssumptionGroup><Assumption>"
        "<Code>aMaxCLTV</Code><Datatype>DECIMAL</Datatype><Value>1.2</Value></Assumption></AssumptionGroup>"
        "</DealAssumptions></Assumptions></Model></Country></S>";
    // The zero byte is appended as a string of length 1, because a literal holding it would be cut
    // there.
    const std::string secure =
        dir.Write("m.sec", UnscrambleModelSecureFile(plain + std::string(1, '\0') + "<junk", SecureModelKey()));
    TestAssumptions a;
    a.aMaxCLTV = 1.0;
    testing::internal::CaptureStdout();
    ConfigParser("unused.xml").ReadSecureModelAssumptions(a, CountryModelCode("IRL"), secure);
    // The printed count stops before the zero byte.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(plain.size()));
    // The UK entry holds 9 for the same Code, so 4.5 shows the country was matched.
    EXPECT_DOUBLE_EQ(a.aMaxDTI, 4.5);
    EXPECT_DOUBLE_EQ(a.aMaxCLTV, 1.2);
}

TEST(SecureModelFile, AMissingFileEndsTheRunAfterTheParseText) {
    TestAssumptions a;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THROW(ConfigParser("run.xml").ReadSecureModelAssumptions(a, 0, "/no/such/model.sec"), ConfigReadError);
    // The unreadable file arrives as empty text, hence the length 0 on standard output.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occurred during parsing\n \n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0");
}

}  // namespace
