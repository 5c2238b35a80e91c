/*
 * Fixes each text code by value, so that a renumbered or misspelled table entry fails here. Near
 * misses in case or spacing are listed beside the real texts, because they must fall to the
 * default code.
 */
#include "core/codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Codes, DataTypes) {
    // "TEXT" gets 3 only through the default, just as "matrix1d" and "DATE " do.
    const std::pair<const char*, int> cases[] = {
        {"DECIMAL", 0},  {"INTEGER", 1},           {"DATE", 2},          {"LIST", 4},       {"BOOLEAN", 5},
        {"MATRIX1D", 6}, {"Matrix1D", 6},          {"MATRIX2D", 7},      {"Matrix2D", 7},   {"MATRIX3D", 8},
        {"Matrix3D", 8}, {"MATRIX1DSPECTRUM", 9},  {"Matrix1DSpectrum", 9}, {"MAP1D", 10}, {"Map1D", 10},
        {"MAP2D", 11},   {"Map2D", 11},            {"matrix1d", 3},      {"Integer", 3},    {"Decimal", 3},
        {"", 3},         {"TEXT", 3},              {"DATE ", 3},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(DataTypeCode(text), code) << '"' << text << '"';
}

// Each code's name reads back as the code; a code without a name is its number.
TEST(Codes, DataTypeNames) {
    const char* const names[] = {"DECIMAL", "INTEGER", "DATE", "TEXT", "LIST", "BOOLEAN",
                                 "MATRIX1D", "MATRIX2D", "MATRIX3D", "MATRIX1DSPECTRUM", "MAP1D", "MAP2D"};
    for (int code = 0; code < 12; ++code) {
        EXPECT_EQ(DataTypeName(code), names[code]);
        // For code 3 the round trip works because "TEXT" is unknown to the lookup.
        EXPECT_EQ(DataTypeCode(DataTypeName(code)), code);
    }
    // 12 and -1 lie just outside the named codes on either side.
    EXPECT_EQ(DataTypeName(12), "12");
    EXPECT_EQ(DataTypeName(-1), "-1");
}

TEST(Codes, CountryModels) {
    // The position in this array is the expected code. UK_BOE is left out and checked separately,
    // since a second text for 0 would shift all that follow.
    const char* order[] = {"UK",  "NED", "ESP", "ITA", "POR", "GRE", "GER", "BEL", "ZAF", "IRL",
                           "FRA", "NOR", "AUS", "US",  "BRA", "ESE", "PTE", "ITE", "NLE", "BEE",
                           "IEE", "FRE", "BSP", "SKE", "UKP", "UKB", "SWI", "UKN", "GEE", "BRI",
                           "BRN", "CLI", "CLN", "COI", "CON", "MXI", "MXN", "PAI", "SVI"};
    for (int code = 0; code < 39; ++code) EXPECT_EQ(CountryModelCode(order[code]), code) << order[code];
    EXPECT_EQ(CountryModelCode("UK_BOE"), 0);
    EXPECT_EQ(CountryModelCode("uk"), 255);
    EXPECT_EQ(CountryModelCode("UK "), 255);
    EXPECT_EQ(CountryModelCode(""), 255);
    EXPECT_EQ(CountryModelCode("Bespoke"), 255);
}

TEST(Codes, RunModes) {
    // The last three texts expect 0 by default, the same code as "StandardModel"; a lookup
    // ignoring case or leading spaces would give 3 for two of them.
    const std::pair<const char*, int> cases[] = {
        {"StandardModel", 0},  {"BaseRunLumoInvestor", 1}, {"UserRunLumoInvestor", 2}, {"FullResultsRun", 3},
        {"RezadediStrats", 4}, {"fullresultsrun", 0},      {"", 0},                     {" FullResultsRun", 0},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(RunModeCode(text), code) << '"' << text << '"';
}

}  // namespace
