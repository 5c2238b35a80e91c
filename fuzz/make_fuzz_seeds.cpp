// Writes the seed corpora (fuzz/corpus/<harness>/) from the test fixtures and
// the regression corpora (fuzz/regression/<harness>/) of the faults found in
// hostile input, so that both can be made again when a format changes:
//
//   make_fuzz_seeds <the fuzz folder of the source tree>
//
// Inputs that the fuzzers found go to fuzz/regression by hand.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "config/assumptions.h"
#include "config/large_table_codec.h"
#include "core/commit/commit_journal.h"
#include "core/serialised_stream.h"
#include "engine/loan_cache.h"
#include "fuzz/fuzz_loan_table.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

fs::path g_root;

void Put(const std::string& kind, const std::string& harness, const std::string& name, const std::string& bytes) {
    const fs::path folder = g_root / kind / harness;
    fs::create_directories(folder);
    fuzz::WriteFile((folder / name).string(), bytes);
}
void Seed(const std::string& harness, const std::string& name, const std::string& bytes) {
    Put("corpus", harness, name, bytes);
}
void Regression(const std::string& harness, const std::string& name, const std::string& bytes) {
    Put("regression", harness, name, bytes);
}

std::string Fixture(const std::string& name) { return fuzz::ReadFile(fuzz::FixturePath(name)); }

// The first `count` lines of a text, each with its line feed.
std::vector<std::string> Lines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < count) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

std::string U64(std::uint64_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

std::string Nested(const std::string& tag, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<" + tag + ">";
    for (int i = 0; i < levels; ++i) text += "</" + tag + ">";
    return text;
}

std::string Fill(std::string text, const std::map<std::string, std::string>& settings) {
    for (const auto& [key, value] : settings)
        for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

std::string UkConfig() {
    return Fill(Fixture("uk/config.xml"),
                {{"@CHUNK@", "100"}, {"@TAPE@", "tape.csv"}, {"@COLLATERAL_UK@", "PRIME"},
                 {"@COLLATERAL_BTL@", "PRIME"}, {"@OVERRIDDEN@", "TRUE"}, {"@GEOHIT@", "0"}, {"@BOE@", "FALSE"},
                 {"@REPAYTEXT@", "REPAY"}, {"@DRAWN@", "FALSE"}, {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"},
                 {"@AAARUN@", "TRUE"}, {"@RUNMODE@", "StandardModel"}});
}

void TapeLines() {
    const std::string harness = "fuzz_tape_line";
    int n = 0;
    for (const char* tape : {"uk/tape.csv", "irl/tape.csv", "lumorun_run/tape.csv"})
        for (const std::string& line : Lines(Fixture(tape), 3)) {
            ++n;
            Seed(harness, "fixture_line_" + std::to_string(n), Byte(n % 4) + line + "key,5.5,South\n");
        }
    Seed(harness, "quotes_and_empty_cells", Byte(1) + "7,\"a,b\"x,-9999,,\"open\n12,\"q\",1e5\r\n");
    Seed(harness, "crlf_and_short_line", Byte(2) + "3,B3,2.5,2020-01-05,Y,East\r\n,\n");
    // Lines that hold nothing but line-end characters are no loans.
    Regression(harness, "blank_line", Byte(0) + "\n\n");
    Regression(harness, "carriage_return_line", Byte(0) + "\r\n\r");
    Regression(harness, "out_of_range_date", Byte(3) + "1,B1,5,2016-2147483647-30,N,North\nk,1,North\n");
    // A byte-order mark at the start of a line of a joined tape, before a
    // quoted key and alone; override lines of CR line ends and of names.
    Regression(harness, "mark_before_a_quoted_key", Byte(0) + "\xEF\xBB\xBF\"1,2\",B1,5\nk,1\rk,2\r");
    Regression(harness, "mark_alone", Byte(1) + "\xEF\xBB\xBF\nkey,loanBalCurr,geoRegion\n");
}

void DatesAndNumbers() {
    const std::string harness = "fuzz_dates_numbers";
    const char* texts[] = {"2020-02-29", "2019-02-29", "2020-1-5", "2020-01-05 12:00", "2020-13-01", "20200105",
                           "20201305",   " +12abc",    "-9999",    "1.5e3",            "0x1p3",      "  -2147483649",
                           "4294967296", "1e-005",     "-0.0",     "-4713-1-1"};
    int n = 0;
    for (const char* text : texts) Seed(harness, "text_" + std::to_string(++n), text);
    Seed(harness, "raw_ints", std::string("\x45\x84\x25\x00\x0d\x00\x00\x00\x1d\x00\x00\x00", 12));
    // Year, month or day outside the calendar range once ran into int
    // overflows; so did the decomposition of day numbers near INT_MAX.
    Regression(harness, "month_2147483647", "2016-2147483647-30");
    Regression(harness, "year_50000000", "50000000-2-1");
    Regression(harness, "leap_test_of_huge_year", "2147483647-2-29");
    Regression(harness, "day_number_int_max", std::string("\xff\xff\xff\x7f\xff\xff\xff\x7f\x1f\x00\x00\x00", 12));
}

void PartellInputs() {
    int n = 0;
    for (const char* file : {"partell/loans_lf.csv", "partell/loans_crlf.csv"}) {
        const std::string text = Fixture(file);
        for (const std::string& line : Lines(text, 8)) {
            std::string bare = line;
            while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
            Seed("fuzz_partell_key", "fixture_line_" + std::to_string(++n), bare);
        }
        Seed("fuzz_partell_split", std::string("fixture_") + (n > 8 ? "crlf" : "lf") + "_parts_of_2", Byte(1) + text);
    }
    Seed("fuzz_partell_split", "runs_longer_than_a_part",
         Byte(2) + "h\na,b,c,d,e,K1\na,b,c,d,e,K1\na,b,c,d,e,K1\na,b,c,d,e,K1\nx,\",\",c,d,e,K2,z\nlast");
    // A header alone, with and without a line end: the reader keeps nothing.
    Regression("fuzz_partell_split", "header_only", Byte(3) + "loanID,borrowerID\n");
    Regression("fuzz_partell_split", "header_without_line_end", Byte(3) + "loanID,borrowerID");
    // A record of several lines past a bound of 8 bytes: refused while its
    // field is still open at a line end, kept when the field closes in the
    // line that takes it past the bound.
    Regression("fuzz_partell_split", "record_still_open_past_its_bound",
               Byte(1 | 8 << 3) + "h\nL1,\"a\nbb\nccc\nd\",K\nL2\n");
    Regression("fuzz_partell_split", "record_closed_in_the_line_past_its_bound",
               Byte(1 | 8 << 3) + "h\nL1,\"a\nbbbbbbbbbbbb\",K\nL2\n");
    Regression("fuzz_partell_key", "quoted_separators", "a,\"b,c\",d,\"\"\"\",e,\"k,ey\",tail");
    // A header is one line: a quote of it that a later line (an inch mark)
    // closes is refused; doubled quotes in a record of several lines are
    // quotes of its text.
    Regression("fuzz_partell_split", "header_quote_closed_in_a_later_line",
               Byte(3) + "id,\"address,b\nL1,1,x\nL2,12\",y\nL3,z\n");
    Regression("fuzz_partell_split", "doubled_quotes_across_lines", Byte(3) + "h\nL1,\"a\"\"\n\"\"b\",K\nL2\n");
}

void TapevetInputs() {
    Seed("fuzz_tapevet_rows", "validation_tape", Byte(0) + Fixture("tapevet/validation_tape.csv"));
    Seed("fuzz_tapevet_rows", "transform_tape", Byte(1) + Fixture("tapevet_transform/tape.csv"));
    Seed("fuzz_tapevet_rows", "validation_tape_with_header",
         Byte(2) + "loanID,balance,origDate,maturity,ltv,cltv,type,note\n" + Fixture("tapevet/validation_tape.csv"));
    Regression("fuzz_tapevet_rows", "out_of_range_dates",
               Byte(0) + "L1,100,2016-2147483647-30,50000000-2-1,0.8,0.9,House,x\n\n\r\n");
    // A NUL is a byte of its value: in a text, a list value, the last value
    // and at the start of a line; and of a code of the header file's line.
    Regression("fuzz_tapevet_rows", "nul_in_values",
               Byte(0) + std::string("L1,100.5,2020-01-01,2049-12-31,0.8,0.9,Ho\0use,o\0k\n\0L2,0\n\0\n", 58));
    Regression("fuzz_tapevet_rows", "nul_in_a_header_code",
               Byte(2) + std::string("loanID,balance\0,origDate\nL1,100.5\n", 34));
    // Two quotes in a row inside a quoted value are one quote of it, at the
    // end of a line and in a field no quote closes too.
    Regression("fuzz_tapevet_rows", "doubled_quotes",
               Byte(0) + "\"L \"\"1\"\", x\",100.5,2020-01-01,2049-12-31,0.8,0.9,\"\"\"\",\"\"\"\n\"\"\"\"\n\"a\"\"\n");

    Seed("fuzz_tapevet_config", "validation_config", Fixture("tapevet/validation_config.xml"));
    Seed("fuzz_tapevet_config", "transform_config", Fixture("tapevet_transform/config.xml"));
    // Nesting that once made the result document as deep, and a DOCTYPE.
    Regression("fuzz_tapevet_config", "nested_10000_under_general",
               "<Config><General>" + Nested("G", 10000) +
                   "</General><FieldsAndBaseValidation><Field><Code>a</Code><Datatype>TEXT</Datatype></Field>"
                   "</FieldsAndBaseValidation></Config>");
    Regression("fuzz_tapevet_config", "doctype_entity",
               "<!DOCTYPE C [<!ENTITY c \"loanID\">]><C><FieldsAndBaseValidation><Field><Code>&c;</Code>"
               "<Datatype>TEXT</Datatype></Field></FieldsAndBaseValidation></C>");
    // Read by the one accessor: parts in any order, texts on lines of their
    // own, a value twice, an attribute, a remark among the business rules,
    // no General (the result document gets one); and a slip it refuses.
    Regression("fuzz_tapevet_config", "parts_in_any_order_without_general",
               "<C a=\"1\"><Lists><List><Code>l</Code><Items><Item><ID>1</ID><Name>\n  House\n</Name></Item>"
               "</Items></List></Lists><FieldsAndBaseValidation><Field><Datatype> TEXT </Datatype><Code>loanID</Code>"
               "<Code>loanID</Code><ValidationError><IsMandatory><!-- c -->TRUE</IsMandatory></ValidationError></Field>"
               "<Field><Datatype>DECIMAL</Datatype><Code>balance</Code><ValidationWarning><MinInclusive>1,5"
               "</MinInclusive><IsGreaterThan><FieldName>\nloanID\n</FieldName></IsGreaterThan></ValidationWarning>"
               "</Field><Field><ListCode>l</ListCode><Code>type</Code><Datatype>LIST</Datatype></Field>"
               "</FieldsAndBaseValidation><BusinessValidationErrors><Remark>x</Remark></BusinessValidationErrors>"
               "<AutoLists><FieldRef><Code> type </Code></FieldRef></AutoLists></C>");
    // Values read once given twice, an alias as an ItemName, bounds at the
    // ends of the whole numbers, an emptiness comparison of fields of two
    // types.
    Regression("fuzz_tapevet_config", "values_given_twice",
               "<C><Lists><List><Code>l</Code><Items><Item><Name>A</Name><ID>1</ID><Aliases><AliasName>AA</AliasName>"
               "</Aliases></Item><Item><Name>B</Name><ID>2</ID></Item></Items></List></Lists><FieldsAndBaseValidation>"
               "<Field><Code>t</Code><ListCode>l</ListCode><Datatype>LIST</Datatype><Transformation><RuleListND>TRUE"
               "</RuleListND><RuleListND>FALSE</RuleListND></Transformation><ValidationError><IsMandatory>TRUE"
               "</IsMandatory><IsIn><ItemName>AA</ItemName></IsIn><IsMandatory>FALSE</IsMandatory></ValidationError>"
               "</Field><Field><Code>n</Code><Datatype>INTEGER</Datatype><ValidationError><MinInclusive>-2147483648"
               "</MinInclusive><MaxInclusive>2147483647</MaxInclusive></ValidationError></Field><Field><Code>d</Code>"
               "<Datatype>DATE</Datatype><ValidationWarning><IfEmptyOneFieldIsSet><FieldName>n</FieldName>"
               "</IfEmptyOneFieldIsSet></ValidationWarning></Field></FieldsAndBaseValidation><BusinessValidationErrors><Rule><Code>"
               "BRFieldsMissing</Code><Fields><FieldRef>t</FieldRef><FieldRef>n</FieldRef></Fields><ValueParameters>"
               "<Parameter><Code>MaxMissing</Code><Datatype>INTEGER</Datatype><Value>0</Value></Parameter><Parameter>"
               "<Code>MaxMissing</Code><Datatype>INTEGER</Datatype><Value>1</Value></Parameter></ValueParameters>"
               "</Rule></BusinessValidationErrors></C>");
    Regression("fuzz_tapevet_config", "field_name_of_no_field",
               "<C><FieldsAndBaseValidation><Field><Code>d</Code><Datatype>DATE</Datatype><ValidationError>"
               "<IsGreaterEqualThan><FieldName>D</FieldName></IsGreaterEqualThan></ValidationError></Field>"
               "</FieldsAndBaseValidation></C>");
}

void LumorunConfigs() {
    const std::string harness = "fuzz_lumorun_config";
    const std::string uk = UkConfig();
    Seed(harness, "uk_config", uk);
    Seed(harness, "irl_config",
         Fill(Fixture("irl/config.xml"), {{"@EURIBOR@", "-0.005"}, {"@DRAWN@", "FALSE"}, {"@FADVMAX@", "0"},
                                          {"@CHUNK@", "300000"}, {"@REGION2@", "2"}, {"@SERIALIZE@", "FALSE"},
                                          {"@USEBIN@", "FALSE"}, {"@TAPE@", "tape.csv"}}));
    // What a run takes its loans, lists and override fields from, read as
    // written or named: a loan selection of more than a number, a list
    // item given again and one with an empty ID, a scenario without Run, an
    // overridden field without its Code; and a list's ExternalSource
    // without a File, refused.
    std::string sources = uk;
    const auto insert = [](std::string& text, const std::string& before, const std::string& what) {
        text.insert(text.find(before), what);
    };
    insert(sources, "</RunOptions>",
           "<AuditMode><LoansSelected>2,50</LoansSelected></AuditMode><StressScenarios><StressScenario><Code>B"
           "</Code><Value>2nd</Value></StressScenario></StressScenarios>");
    insert(sources, "</Lists>",
           "<List><Code>lstSeed</Code><Items><Item><Name>A</Name><ID></ID></Item><Item><Name>B</Name><ID>2</ID>"
           "</Item><Item><Name>B</Name><ID>2</ID><Value>b</Value></Item></Items></List>");
    insert(sources, "<Reports>",
           "<OverriddenFields><CalculatedFields><Field><!-- <Code>cLTV</Code> --></Field><Field><Code>cCLTV</Code>"
           "</Field></CalculatedFields></OverriddenFields>");
    Seed(harness, "uk_config_sources", sources);
    std::string listSource = uk;
    insert(listSource, "</Lists>", "<List><Code>lstSeed</Code><Items><ExternalSource/></Items></List>");
    Seed(harness, "uk_config_list_without_file", listSource);
    Seed(harness, "run_config", Fixture("config/run_config.xml"));
    Seed(harness, "deal_config", Fixture("config/deal_config.xml"));
    Seed(harness, "test_model_config",
         Fill(Fixture("lumorun_run/config.xml"),
              {{"@CHUNK@", "2"}, {"@COUNTRY@", "UK"}, {"@FILES@", "."}, {"@DEAL@", "deal.xml"},
               {"@RUNMODE@", "FullResultsRun"}, {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"},
               {"@SELECTED@", "ALL"}, {"@TAPE@", "tape.csv"}, {"@RESULT@", "res"}, {"@OVERRIDES@", ""},
               {"@SECONDFILE@", ""}, {"@LOGICAL@", "TRUE"},
               {"@OVERRIDDEN@", "<OverriddenFields><InputFields><Field><Code>nothing</Code></Field></InputFields>"
                                "</OverriddenFields>"}}));
    // An internal entity in a list name once reached the deal result XML
    // as a literal reference; deep nesting in Reports once made a deal
    // result XML of gigabytes.
    std::string doctype = uk;
    doctype.replace(doctype.find("<LumoConfig>"), 12, "<!DOCTYPE LumoConfig [<!ENTITY nm \"North\">]><LumoConfig>");
    doctype.replace(doctype.find("<Name>North</Name>"), 18, "<Name>&nm;</Name>");
    Regression(harness, "doctype_entity_in_list_name", doctype);
    std::string nested = uk;
    nested.replace(nested.find("<Reports>"), 9, "<Reports><Nest>" + Nested("R", 10000) + "</Nest>");
    Regression(harness, "nested_10000_in_reports", nested);
    // A matrix written in parts whose cells the writer drops (the harness's
    // values drop a cell of an IDX1 divisible by 4) from parts other than the
    // last, in Reports and Lists written in two, once ended the run without a
    // deal result XML.
    std::string parts = uk;
    const auto cells = [](std::initializer_list<int> indexes) {
        std::string xml;
        for (const int i : indexes) xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value/></Cell>";
        return xml;
    };
    parts.replace(parts.find("</Reports>"), 10,
                  "</Reports><Reports><MainResults><Result><Code>rParts</Code><Run>TRUE</Run>"
                  "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>c</Code>"
                  "<Operator>SCALARTOMATRIX1D</Operator><Args><Arg><Val>1</Val></Arg></Args></Calculation>"
                  "</Calculations><Matrix1D><CellDatatype>DECIMAL</CellDatatype>" + cells({4, 5}) +
                      "</Matrix1D><Matrix1D>" + cells({8}) + "</Matrix1D><Matrix1D>" + cells({1, 12}) +
                      "</Matrix1D></Result></MainResults></Reports>");
    parts.replace(parts.find("</Lists>"), 8, "</Lists><Lists><List><Code>lstParts</Code></List></Lists>");
    Regression(harness, "matrix_in_parts_cells_dropped", parts);
    std::string notched = uk;
    notched.replace(notched.find("<Code>BBB</Code><Value>4</Value>"), 32, "<Code>BBB_PLS</Code><Value>8</Value>");
    Regression(harness, "notched_scenario_8", notched);
}

void ChunkFiles() {
    const std::string harness = "fuzz_chunk_cache";
    const std::string base = fuzz::ScratchFile("seed");
    int n = 0;
    for (const char* tape : {"lumorun_run/tape.csv", "uk/tape.csv"}) {
        fuzz::LoanTable loans(3);
        const auto lines = Lines(Fixture(tape), 3);
        for (int row = 0; row < 3; ++row) loans.table->ParseDataRow(lines.at(static_cast<std::size_t>(row)), row);
        loans.table->ParseInputOverrideRow("k,77.5,East\n", 1);
        // Each ends in the identity the harness reads: chunk 0 of data file 0
        // of the cache of an empty record.
        const std::uint64_t commit = loan_cache::Commit(loan_cache::Record{});
        rmbs::global::OutputSerialisedStream out(50, base);
        out.getFileName(0, ++n);
        loans.table->serialiseInputFields(out);
        loan_cache::WriteChunkIdentity(out, 0, 0, commit);
        out.close();
        const std::string bytes = fuzz::ReadFile(out.getCurrentFileName());
        Seed(harness, std::string("chunk_of_") + (n == 1 ? "test_model_tape" : "uk_tape"), bytes);
        if (n == 2) {
            // A missing-marks count far beyond the file: it must fail before
            // anything is allocated for it.
            rmbs::global::OutputSerialisedStream forged(50, base);
            forged.getFileName(0, 0);
            forged.write(bytes.data(), 48);
            forged.write("\xff\xff\xff\x7f", 4);
            loan_cache::WriteChunkIdentity(forged, 0, 0, commit);
            forged.close();
            Regression(harness, "missing_marks_count_int_max", fuzz::ReadFile(forged.getCurrentFileName()));
            // Sealed whole, but as another chunk or with another record: a
            // mutation cannot reach these refusals past the checksum.
            const struct {
                const char* name;
                int chunk;
                std::uint64_t commit;
            } elsewhere[] = {{"chunk_1_in_the_place_of_chunk_0", 1, commit},
                             {"chunk_of_another_record", 0, commit ^ 1}};
            for (const auto& other : elsewhere) {
                rmbs::global::OutputSerialisedStream sealed(50, base);
                sealed.getFileName(0, 0);
                sealed.write(bytes.data(), bytes.size() - 32);
                loan_cache::WriteChunkIdentity(sealed, 0, other.chunk, other.commit);
                sealed.close();
                Seed(harness, other.name, fuzz::ReadFile(sealed.getCurrentFileName()));
            }
        }
    }
}

// Every kind of large table, written as the cache writes it.
class CacheTables : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    void RegisterLargeAssumptions() override {
        largeAssumptions_["aTextDouble"] = &textDouble;
        largeAssumptions_["aTextText"] = &textText;
        largeAssumptions_["aTextInt"] = &textInt;
        largeAssumptions_["aIntDouble"] = &intDouble;
        largeAssumptions_["aIntInt"] = &intInt;
        largeAssumptions_["aIntText"] = &intText;
        largeAssumptions_["aUIntULong"] = &uintULong;
        largeAssumptions_["aVector"] = &vector;
    }
    TextDoubleMap textDouble{{"north", 0.25}, {"south", 1e-3}};
    TextTextMap textText{{"1000", "Amsterdam, Centre"}, {"2000", "Utrecht"}};
    TextIntMap textInt{{"A", 7}, {"B", -8}};
    IntDoubleMap intDouble{{1, 0.5}, {2, 1.5}};
    IntIntMap intInt{{1, -2}, {3, 4}};
    IntTextMap intText{{5, "five"}};
    UIntULongMap uintULong{{4000000000u, 18000000000000000000ul}};
    DoubleVector vector{0.1, 0.2, 0.3};

    void RecordFile(const std::string& name) {
        ExternalTableFile& read = externalTableFiles_[name];
        read.source = LargeTableSource{10, 0, name + ".csv", 22, 0x5eed5eed5eed5eedULL, 2049, 1837301,
                                       1765000000, 123456789, 1765000001, 987654321};
    }
};

void AssumptionCaches() {
    const std::string harness = "fuzz_assumption_cache";
    CacheTables tables;
    tables.largeAssumptionFilesPath_ = fuzz::ScratchDir();
    tables.RegisterLargeAssumptions();
    // One table read from a file: its record says what the file was.
    tables.RecordFile("aTextDouble");
    tables.serialise();
    const char* names[] = {"aTextDouble", "aTextText", "aTextInt",   "aIntDouble",
                           "aIntInt",     "aIntText",  "aUIntULong", "aVector"};
    // Per kind, the archive header and the table's record: its file without
    // the table.
    std::string headers[8];
    for (int kind = 0; kind < 8; ++kind) {
        const std::string file = fuzz::ReadFile(tables.LargeAssumptionCacheFile(names[kind]));
        Seed(harness, names[kind], Byte(kind) + file);
        headers[kind] = file.substr(0, file.size() - EncodeLargeTable(tables.LargeAssumptions().at(names[kind])).size());
    }
    // A cache file of another table: its record names the other.
    Seed(harness, "aTextText_in_the_file_of_aTextDouble",
         Byte(0) + fuzz::ReadFile(tables.LargeAssumptionCacheFile("aTextText")));
    // Counts far beyond the file once made the reader allocate gigabytes.
    Regression(harness, "vector_of_2_pow_29_doubles_in_8_bytes",
               Byte(7) + headers[7] + U64(std::uint64_t{1} << 29) + std::string(8, '\0'));
    Regression(harness, "map_of_2_pow_40_entries", Byte(4) + headers[4] + U64(std::uint64_t{1} << 40) + U64(0));
    Regression(harness, "text_of_8_gigabytes", Byte(1) + headers[1] + U64(1) + U64(std::uint64_t{1} << 33) + U64(0));
}

// Journals as a commit writes them, with each of their marks, cut short by
// a power cut, and of the formats of other builds.
void CommitJournals() {
    const std::string harness = "fuzz_commit_journal";
    using lumo::files::FileMark;
    const auto mark = [](unsigned long long number, unsigned long long size) {
        return FileMark{2049, number, size, 1765000000, 123456789, true};
    };
    lumo::files::Journal journal;
    journal.commit = "5e0c9d2a41f7b8e63c1d0a9f2b7e4c18";
    journal.folders = {{2049, 1837301, "/data/deal 1", "."}, {2049, 1837299, "/data/lo\tgs%", "../lo\tgs%"}};
    journal.self = 0;
    journal.pointFolder = 1;
    journal.pointName = "deal1.csv";
    // Every journal of a commit holds the steps of all its folders.
    journal.steps = {{"deal1.csv", "deal1.csv.previous-4711-10", mark(6, 50), {}, 1},
                     {"Result_UKExample_AAA.csv", "Result_UKExample_AAA.csv.previous-4711-9", mark(1, 100), mark(2, 120), 0},
                     {"Result_UKExample_EXP.csv", "", {}, mark(3, 90), 0},
                     {"deal1.csv", "", {}, mark(7, 60), 1}};
    journal.obsolete = {{"Result_UKExample_AAA.csv.incomplete", mark(4, 30)}};
    const std::string text = lumo::files::EncodeJournal(journal);
    const std::string done = lumo::files::DoneMark(journal);
    const std::string undone = lumo::files::UndoneMark(journal);
    const std::string log = lumo::files::LogMark(mark(5, 77));
    Seed(harness, "open", text);
    Seed(harness, "done", text + done);
    Seed(harness, "done_cut_short", text + done.substr(0, 9));
    Seed(harness, "undone_with_a_failed_log", text + undone + log);
    Seed(harness, "undone_with_a_log_cut_short", text + undone + log.substr(0, 12));
    lumo::files::Journal point = journal;
    point.self = 1;
    point.folders[0].relative = "../deal 1";
    point.folders[1].relative = ".";
    Seed(harness, "the_points_folder", lumo::files::EncodeJournal(point));
    const std::string body = text.substr(text.find('\n'));
    Seed(harness, "an_older_format", "lumo commit journal 3" + body);
    Seed(harness, "a_newer_format", "lumo commit journal 5" + body);
    Seed(harness, "marked_done_and_undone", text + done + undone);
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Seed(harness, "crlf_line_ends", crlf);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <fuzz folder>\n");
        return 1;
    }
    g_root = argv[1];
    TapeLines();
    DatesAndNumbers();
    PartellInputs();
    TapevetInputs();
    LumorunConfigs();
    ChunkFiles();
    AssumptionCaches();
    CommitJournals();
    return 0;
}
