// Business rules: the catalogue, parameters and the rules' conditions.

#include <gtest/gtest.h>

#include <string>

#include "tapevet/business_rules.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_values.h"
#include "tapevet/testing/test_configuration.h"

namespace {

// Returns one Parameter element without a line break, so that the cases built from it stay on the
// line that the refusals expect. The texts go in as they are, without escaping, so a value holding
// < or & would break the configuration around it.
std::string Parameter(const std::string& code, const std::string& type, const std::string& value) {
    return "<Parameter><Code>" + code + "</Code><Datatype>" + type + "</Datatype><Value>" + value +
           "</Value></Parameter>";
}

// A test reads rules into the engine with Read, then checks rows with Evaluate or looks at the
// error text and the findings. Tests with a table of cases call SetUp again before each reading,
// because the engine collects rules and the tests look for theirs at index 0.
class TapevetBusinessRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are no member of the fixture, so a new engine alone would not renew them.
        Settings().Reset();
        // The rules read so far go with the old engine: a plain rule pointer taken from it must
        // not be used after SetUp.
        engine = std::make_unique<TapeEngine>();
        // Two amounts, a text and a date.
        const std::pair<const char*, EDatatype> fields[] = {
            {"A", EDatatype::Decimal}, {"B", EDatatype::Decimal}, {"C", EDatatype::Text}, {"D", EDatatype::Date}};
        // The codes are what a FieldRef is matched against and the types are what the field checks
        // of the rules see. A reference to Bee, or to a in small letters, is refused because it is
        // none of these four.
        for (const auto& [code, type] : fields)
            engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, code, type, nullptr)));
        // The order here fixes the positions that Evaluate fills: cell 0 is A and cell 3 is D.
        row.Define({"A", "B", "C", "D"});
    }
    // Reads a section of rule descriptions; returns the error text or "".
    std::string Read(const std::string& rules, Severity severity = Severity::Error) {
        // The tag and the severity passed on must agree, since the tag also opens the place named
        // in the expected texts.
        const std::string tag = severity == Severity::Error ? "BusinessValidationErrors" : "BusinessValidationWarnings";
        const tapevet_test::TestConfiguration config("<" + tag + ">" + rules + "</" + tag + ">");
        // Cleared before the reading, so that after a refusal the list is empty and does not show
        // the findings of an earlier reading.
        findings.clear();
        try {
            // A refusal arrives as an exception whose text is the whole message, place and line
            // included; the tests compare it in full.
            ReadBusinessRules(config.Section(tag), severity, *engine);
        } catch (const std::exception& e) {
            return e.what();
        }
        // Copied here because the configuration that collects the findings is local and ends with
        // this call.
        findings = config.Findings();
        return "";
    }
    // Checks one row with the rule at `index`, in the order the rules were read. `cells` must hold
    // four texts, for A, B, C and D, since the access below is not range checked. The result is 2
    // for a rule read as an error, 1 for a warning and 0 when the rule does not fire.
    int Evaluate(size_t index, const std::vector<std::string>& cells) {
        for (int i = 0; i < 4; ++i) row.At(i) = cells[static_cast<size_t>(i)];
        // Evaluate takes the kind by reference, so a variable is needed although its value plays
        // no part.
        int unused = 0;
        return engine->BusinessRules()[index]->Evaluate(row, unused);
    }
    std::unique_ptr<TapeEngine> engine;
    RowValues row;
    std::vector<std::string> findings;  // of the last reading that ended
};

// Checks both sides of the limit, with D left empty throughout to show that a field outside the
// rule's list is not counted.
TEST_F(TapevetBusinessRules, FieldsMissing) {
    // A fraction given for a whole number does not stop the reading: 1.5 is cut to 1.
    ASSERT_EQ(Read("<R><Code>BRFieldsMissing</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef>"
                   "<FieldRef>C</FieldRef></Fields><ValueParameters>" +
                   Parameter("MaxMissing", "INTEGER", "1.5") + "</ValueParameters></R>"),
              "");
    // The cast is unchecked and relies on the Code in the description above. The engine keeps the
    // rule; the pointer is borrowed.
    auto* rule = static_cast<BRFieldsMissing*>(engine->BusinessRules()[0].get());
    EXPECT_EQ(rule->MaxMissing, 1);
    // A and B are empty, and 2 is more than 1. The empty D would make it 3, but it is not listed.
    EXPECT_EQ(Evaluate(0, {"", "", "c", ""}), 2);
    // A alone is empty, and 1 is not more than the limit of 1.
    EXPECT_EQ(Evaluate(0, {"", "b", "c", ""}), 0);
    // The limit is changed on the rule itself, without a new reading, and counts from the next row
    // on. At 0 a single empty listed field is enough.
    rule->MaxMissing = 0;
    EXPECT_EQ(Evaluate(0, {"a", "", "c", ""}), 2);
    EXPECT_EQ(Evaluate(0, {"a", "b", "c", ""}), 0);
}

// The limit is 30 x 365.25 = 10957.5 days, which lies between two days. From 2020-01-01 to
// 2050-01-01 there are 30 x 365 days and 8 leap days, together 10958, so the rule starts to fire
// on exactly that day.
TEST_F(TapevetBusinessRules, GermanRtmFiresFromTheLimitDayOn) {
    // Read as a warning, so the rule answers 1 when it fires, where the error rules of the other
    // tests answer 2.
    ASSERT_EQ(Read("<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
                       Parameter("CutOffDate", "DATE", "2020-01-01") + Parameter("MaxYearRTM", "INTEGER", "30") +
                       "</ValueParameters></R>",
                   Severity::Warning),
              "");
    auto* rule = static_cast<BRGermanRTM*>(engine->BusinessRules()[0].get());
    // The cut-off is held as a day number in a double. Whole numbers of this size are exact there,
    // so comparing for equality is sound.
    EXPECT_EQ(rule->CutOffDate, JulianDayNumber(2020, 1, 1));
    struct Case {
        std::string date;
        int result;
    };
    // The first two dates are neighbours on both sides of the limit. An empty cell and a text that
    // is no date give 0: without a date there is no distance to measure.
    const Case cases[] = {{"2049-12-31", 0},  // 10957 days, below 30 x 365.25
                          {"2050-01-01", 1},  // 10958 days
                          {"2060-05-05", 1},
                          {"", 0},
                          {"not a date", 0}};
    // The date is added to the message because all cases fail on this same line.
    for (const auto& c : cases) EXPECT_EQ(Evaluate(0, {"", "", "", c.date}), c.result) << c.date;
}

// The first field over the second, both decimals and the second above 0:
// above MaxRatio fires. Single precision, like a DECIMAL cell.
TEST_F(TapevetBusinessRules, MaxRatioFiresAboveTheBound) {
    ASSERT_EQ(Read("<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef></Fields>"
                   "<ValueParameters>" + Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters></R>"),
              "");
    // 1.25 has an exact binary form, so single precision does not change it and the comparison can
    // be exact.
    EXPECT_EQ(static_cast<BRMaxRatio*>(engine->BusinessRules()[0].get())->MaxRatio, 1.25);
    // 125000 over 100000 is the bound itself and must not fire, while 125001 gives 1.25001 and
    // must. That step is far wider than the spacing of single precision near 1.25, so rounding
    // cannot hide it. The rows with a zero, negative, empty or unreadable cell show that the rule
    // stays silent where its condition on the cells is not met.
    const struct {
        std::string part, whole;
        int result;
    } cases[] = {
        {"230000", "40000", 2},   // 5.75: an LTV of 575 %
        {"125000", "100000", 0},  // 1.25 itself
        {"125001", "100000", 2},
        {"95000", "100000", 0},
        {"-5", "100000", 0},
        {"230000", "0", 0},       // no value to divide by: the value's own checks speak
        {"230000", "-1", 0},
        {"230000", "", 0},
        {"", "40000", 0},
        {"230,000", "40000", 0},  // no decimal
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(0, {c.part, c.whole, "", ""}), c.result) << c.part << " / " << c.whole;
}

// Covers slips that leave the rule usable: the reading ends without an error and the slip shows up
// in the findings instead.
TEST_F(TapevetBusinessRules, ASlipOfTheRulesIsNamedOrRefused) {
    // Three texts carry white space: the Code, the first FieldRef and the value of MaxMissing.
    // None of them may lead to a finding, which the exact list below confirms by holding the
    // misspelt parameter alone.
    ASSERT_EQ(Read("<R><Code> BRFieldsMissing </Code><Fields><FieldRef>\n  A\n</FieldRef><FieldRef>B</FieldRef></Fields>"
                   "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "1 ") + Parameter("MaxMising", "INTEGER", "1") +
                   "</ValueParameters></R>"),
              "");
    // White space around a text is no part of it; a parameter the rule does
    // not read is named.
    EXPECT_EQ(engine->BusinessRules()[0]->Fields(), (std::vector<std::string>{"A", "B"}));
    // A finding gives the path of the element but no line, unlike a refusal. The names after "none
    // of" are the parameters that the rule does read.
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "BusinessValidationErrors/R BRFieldsMissing/ValueParameters/Parameter: <Code>MaxMising</Code> "
                            "is none of MaxMissing: the parameter is no parameter of BRFieldsMissing, it is ignored"}));
    // The second half starts with an engine that holds no rules.
    SetUp();
    // The decimal comma ends the number, so 1,25 is read as 1. That is still a usable bound, hence
    // a finding and no refusal.
    ASSERT_EQ(Read("<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef></Fields>"
                   "<ValueParameters>" + Parameter("MaxRatio", "DECIMAL", "1,25") + "</ValueParameters></R>"),
              "");
    EXPECT_EQ(findings, (std::vector<std::string>{"BusinessValidationErrors/R BRMaxRatio/ValueParameters/Parameter: "
                                                  "<Value>1,25</Value> is not wholly a number: it is read as 1"}));
}

// Each description has a fault that leaves the rule useless, and the reading must stop with a
// message naming the place, the text at fault and the consequence.
TEST_F(TapevetBusinessRules, ARuleThatWouldFireOnEveryRowOrNeverIsRefused) {
    struct Case {
        std::string rules;
        std::string error;
    };
    // Two fields, which matters for the case with MaxMissing 2: at most 2 of them can be empty,
    // and 2 is not more than 2, so the rule could not fire.
    const std::string fields = "<Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef></Fields>";
    // Ends without a blank, because a rule without a Code is followed directly by its line; the
    // other cases add the blank and the Code themselves.
    const std::string place = "BusinessValidationErrors/R";
    // The first case lacks fields and parameters too, yet the unknown Code is what gets reported.
    // In the case of MaxMisssing the misspelt parameter is ignored, which leaves MaxMissing unset,
    // so the message is that the rule is not configured. Codes, data types and field references
    // are matched by exact case, and a near miss adds the right spelling to the message.
    const Case cases[] = {
        {"<R><Code>BRfieldsMissing</Code></R>",
         place + " BRfieldsMissing (line 2): <Code>BRfieldsMissing</Code> is none of BRFieldsMissing, BRGermanRTM and "
                 "BRMaxRatio: the rule would check nothing (BRFieldsMissing differs only in letter case)"},
        {"<R><Fields><FieldRef>C</FieldRef></Fields></R>", place + " (line 2): the rule has no Code: it would check nothing"},
        {"<R><Code>BRFieldsMissing</Code>" + fields + "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "abc") +
             "</ValueParameters></R>",
         place + " BRFieldsMissing/ValueParameters/Parameter (line 2): <Value>abc</Value> is not a whole number: the "
                 "rule would compare with none"},
        {"<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
             Parameter("CutOffDate", "DATE", "31/12/2020") + Parameter("MaxYearRTM", "INTEGER", "30") +
             "</ValueParameters></R>",
         place + " BRGermanRTM/ValueParameters/Parameter (line 2): <Value>31/12/2020</Value> is not a date "
                 "(year-month-day): the rule would compare with none"},
        {"<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
             Parameter("CutOffDate", "INTEGER", "5") + Parameter("MaxYearRTM", "INTEGER", "30") +
             "</ValueParameters></R>",
         place + " BRGermanRTM/ValueParameters/Parameter/Datatype (line 2): the parameter CutOffDate of BRGermanRTM is "
                 "DATE, not INTEGER: the rule would not read it"},
        {"<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
             Parameter("CutOffDate", "Date", "2020-01-01") + "</ValueParameters></R>",
         place + " BRGermanRTM/ValueParameters/Parameter (line 2): <Datatype>Date</Datatype> is none of DECIMAL, "
                 "INTEGER, DATE, LIST, BOOLEAN and TEXT: the rule would not read the parameter (DATE differs only in "
                 "letter case)"},
        {"<R><Code>BRFieldsMissing</Code>" + fields + "<ValueParameters>" + Parameter("MaxMisssing", "INTEGER", "1") +
             "</ValueParameters></R>",
         place + " BRFieldsMissing (line 2): the rule BRFieldsMissing is not configured: fields or parameters missing "
                 "or of the wrong type"},
        {"<R><Code>BRFieldsMissing</Code>" + fields + "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "2") +
             "</ValueParameters></R>",
         place + " BRFieldsMissing (line 2): the rule BRFieldsMissing is not configured: fields or parameters missing "
                 "or of the wrong type"},
        // A ratio of one field, or of a field that is none; a field of no
        // field in any rule.
        {"<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef></Fields><ValueParameters>" +
             Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters></R>",
         place + " BRMaxRatio (line 2): the rule BRMaxRatio is not configured: fields or parameters missing or of the "
                 "wrong type"},
        {"<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef><FieldRef>Bee</FieldRef></Fields><ValueParameters>" +
             Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters></R>",
         place + " BRMaxRatio/Fields (line 2): <FieldRef>Bee</FieldRef> names no field of FieldsAndBaseValidation: the "
                 "rule would read an empty value in its place on every row"},
        {"<R><Code>BRFieldsMissing</Code><Fields><FieldRef>a</FieldRef><FieldRef>B</FieldRef></Fields>"
         "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "1") + "</ValueParameters></R>",
         place + " BRFieldsMissing/Fields (line 2): <FieldRef>a</FieldRef> names no field of FieldsAndBaseValidation: "
                 "the rule would read an empty value in its place on every row (A differs only in letter case)"},
    };
    for (const auto& c : cases) {
        // Without a new engine, rules from earlier cases would still be there.
        SetUp();
        // The whole text is compared, so a change of wording in the reader has to be made here as
        // well.
        EXPECT_EQ(Read(c.rules), c.error) << c.rules;
    }
}

// A rule over fields it cannot read would check nothing (or, over one field
// twice, flag every row or none): refused, naming the rule, the field and why.
TEST_F(TapevetBusinessRules, ARuleOverAFieldItCannotCheckIsRefused) {
    // These parameters are valid, so a refusal in the cases below can come from the fields alone.
    const std::string ratio = "<ValueParameters>" + Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters>";
    const std::string rtm = "<ValueParameters>" + Parameter("CutOffDate", "DATE", "2020-01-01") +
                            Parameter("MaxYearRTM", "INTEGER", "30") + "</ValueParameters>";
    // Keeps the order given, which counts: BRMaxRatio divides the first field by the second, and
    // the message names the field that does not fit.
    const auto fields = [](std::vector<std::string> codes) {
        std::string text = "<Fields>";
        for (const auto& code : codes) text += "<FieldRef>" + code + "</FieldRef>";
        return text + "</Fields>";
    };
    // Ends with a blank, as all the rules here have a Code that follows it.
    const std::string place = "BusinessValidationErrors/R ";
    // With A listed twice and MaxMissing 1, a row with just A empty would count 2 and fire. The
    // last case puts a fitting rule of each catalogue code into one section and expects no error,
    // which shows that the refusals depend on the fields and not on the rules' other parts.
    const struct {
        std::string rules;
        std::string error;
    } cases[] = {
        {"<R><Code>BRMaxRatio</Code>" + fields({"A", "A"}) + ratio + "</R>",
         place + "BRMaxRatio/Fields (line 2): <FieldRef>A</FieldRef> is the rule's first field again: a field divided "
                 "by itself is 1 on every row, so the rule would flag every row or none"},
        {"<R><Code>BRMaxRatio</Code>" + fields({"A", "D"}) + ratio + "</R>",
         place + "BRMaxRatio/Fields (line 2): <FieldRef>D</FieldRef> is a DATE field: BRMaxRatio divides numbers "
                 "(DECIMAL or INTEGER fields): the rule would check nothing"},
        {"<R><Code>BRMaxRatio</Code>" + fields({"C", "B"}) + ratio + "</R>",
         place + "BRMaxRatio/Fields (line 2): <FieldRef>C</FieldRef> is a TEXT field: BRMaxRatio divides numbers "
                 "(DECIMAL or INTEGER fields): the rule would check nothing"},
        {"<R><Code>BRGermanRTM</Code>" + fields({"A"}) + rtm + "</R>",
         place + "BRGermanRTM/Fields (line 2): <FieldRef>A</FieldRef> is a DECIMAL field: BRGermanRTM reads a date (a "
                 "DATE field): the rule would check nothing"},
        // A field counted twice: its empty value alone would pass MaxMissing 1.
        {"<R><Code>BRFieldsMissing</Code>" + fields({"A", "C", "A"}) + "<ValueParameters>" +
             Parameter("MaxMissing", "INTEGER", "1") + "</ValueParameters></R>",
         place + "BRFieldsMissing/Fields (line 2): <FieldRef>A</FieldRef> names a field of the rule again: its empty "
                 "value would count twice against MaxMissing, so that the rule would flag rows with fewer empty "
                 "fields than it allows"},
        // Fields of the types the rules read.
        {"<R><Code>BRMaxRatio</Code>" + fields({"A", "B"}) + ratio + "</R><R><Code>BRGermanRTM</Code>" +
             fields({"D"}) + rtm + "</R><R><Code>BRFieldsMissing</Code>" + fields({"A", "C", "D"}) +
             "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "1") + "</ValueParameters></R>",
         ""},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(Read(c.rules), c.error) << c.rules;
    }
}

// Every parameter by the one number rule of the configuration: exponent
// forms read whole (2e1 is 20, where the standard conversion read 2), a
// fraction of a whole number cut and named; a number that is not finite,
// or beyond what the parameter takes, refused with the element and line
// (it once ended the run with a bare "stof argument out of range", or, for
// inf, left BRMaxRatio checking nothing).
TEST_F(TapevetBusinessRules, ParametersAreReadByTheOneNumberRule) {
    // The three beginnings stop inside ValueParameters; a case adds one Parameter and then `end`,
    // which closes what is still open.
    const std::string ratio = "<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef>"
                              "</Fields><ValueParameters>";
    // The cut-off is already given, so MaxYearRTM is all that the rule still needs.
    const std::string rtm = "<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
                            Parameter("CutOffDate", "DATE", "2020-01-01");
    // Three fields are listed, so the limit of 1 read below can be exceeded.
    const std::string missing = "<R><Code>BRFieldsMissing</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef>"
                                "<FieldRef>C</FieldRef></Fields><ValueParameters>";
    const std::string end = "</ValueParameters></R>";
    const std::string at = "BusinessValidationErrors/R ";
    // Exponent forms are taken for both types, but named just for whole numbers: 2e1 is read as 20
    // with a finding, 125e-2 as 1.25 without one. For 0.1 the expected value is the float widened
    // to double, since the double 0.1 differs from it. In the refused cases `read` is 0 and is not
    // looked at.
    const struct {
        std::string rules;
        double read;  // the parameter as the rule holds it
        std::string outcome;  // the refusal, or the finding named
    } cases[] = {
        {rtm + Parameter("MaxYearRTM", "INTEGER", "2e1") + end, 20,
         at + "BRGermanRTM/ValueParameters/Parameter: <Value>2e1</Value> is not a whole number: it is read as 20"},
        {rtm + Parameter("MaxYearRTM", "INTEGER", "30") + end, 30, ""},
        {rtm + Parameter("MaxYearRTM", "INTEGER", "2.7") + end, 2,
         at + "BRGermanRTM/ValueParameters/Parameter: <Value>2.7</Value> is not a whole number: it is read as 2"},
        // 1.25 is not a float: the rule holds the float nearest to it.
        {ratio + Parameter("MaxRatio", "DECIMAL", "1.25") + end, 1.25, ""},
        {ratio + Parameter("MaxRatio", "DECIMAL", "0.1") + end, static_cast<double>(0.1f), ""},
        {ratio + Parameter("MaxRatio", "DECIMAL", "125e-2") + end, 1.25, ""},
        {ratio + Parameter("MaxRatio", "DECIMAL", "inf") + end, 0,
         at + "BRMaxRatio/ValueParameters/Parameter (line 2): <Value>inf</Value> lies beyond the numbers the parameter "
              "takes (0 to the largest of single precision): the rule would check nothing"},
        {ratio + Parameter("MaxRatio", "DECIMAL", "1e39") + end, 0,
         at + "BRMaxRatio/ValueParameters/Parameter (line 2): <Value>1e39</Value> lies beyond the numbers the parameter "
              "takes (0 to the largest of single precision): the rule would check nothing"},
        {ratio + Parameter("MaxRatio", "DECIMAL", "nan") + end, 0,
         at + "BRMaxRatio/ValueParameters/Parameter (line 2): <Value>nan</Value> is no number a value compares with: "
              "the rule would check nothing"},
        {ratio + Parameter("MaxRatio", "DECIMAL", "-0.5") + end, 0,
         at + "BRMaxRatio/ValueParameters/Parameter (line 2): <Value>-0.5</Value> lies beyond the numbers the "
              "parameter takes (0 to the largest of single precision): the rule would flag every row"},
        {missing + Parameter("MaxMissing", "INTEGER", "99999999999") + end, 0,
         at + "BRFieldsMissing/ValueParameters/Parameter (line 2): <Value>99999999999</Value> lies beyond the whole "
              "numbers the parameter takes (0 to 2147483647): the rule would check nothing"},
        {missing + Parameter("MaxMissing", "INTEGER", "1e0") + end, 1,
         at + "BRFieldsMissing/ValueParameters/Parameter: <Value>1e0</Value> is not a whole number: it is read as 1"},
    };
    for (const auto& c : cases) {
        // Gives each case an empty engine, so that index 0 below is the rule of this case.
        SetUp();
        const std::string error = Read(c.rules);
        // Refusals and findings share one column and are told apart by the line number, which
        // appears in refusals alone. Adding a line to the findings would send them down the wrong
        // branch.
        if (c.outcome.find("(line") != std::string::npos) {
            EXPECT_EQ(error, c.outcome) << c.rules;
            // The checks below need a rule that was read in full.
            continue;
        }
        // Has to be an ASSERT: after an unexpected refusal there may be no rule at index 0 to look
        // at. It also ends the test, so the cases after it do not run.
        ASSERT_EQ(error, "") << c.rules;
        // An empty outcome demands that nothing was named at all.
        EXPECT_EQ(findings, c.outcome.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.outcome})
            << c.rules;
        const BaseBusinessRule* rule = engine->BusinessRules()[0].get();
        // The rule classes are siblings, so just one of the three casts succeeds and sets the
        // value. If none did, 0 would remain and fail, as no accepted case expects 0.
        double read = 0;
        if (const auto* r = dynamic_cast<const BRGermanRTM*>(rule)) read = r->MaxYearRTM;
        if (const auto* r = dynamic_cast<const BRMaxRatio*>(rule)) read = r->MaxRatio;
        if (const auto* r = dynamic_cast<const BRFieldsMissing*>(rule)) read = r->MaxMissing;
        // Compared exactly: the whole numbers convert to double without loss and the ratios are
        // given as the rule holds them.
        EXPECT_EQ(read, c.read) << c.rules;
    }
}

// A parameter given twice is read once, the last, and named; a remark of a
// text alone is named as no rule.
TEST_F(TapevetBusinessRules, AParameterGivenTwiceIsReadOnceTheLast) {
    // The misspelt parameter stands between the two valid ones and must not be counted with them.
    // The Note is a child of the section like a rule, but has none of a rule's parts, so it is
    // passed over without stopping the reading.
    ASSERT_EQ(Read("<R><Code>BRFieldsMissing</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef>"
                   "<FieldRef>C</FieldRef></Fields><ValueParameters>" +
                   Parameter("MaxMissing", "INTEGER", "0") + Parameter("MaxMising", "INTEGER", "2") +
                   Parameter("MaxMissing", "INTEGER", "1") + "</ValueParameters></R><Note>checked by hand</Note>"),
              "");
    // The first value given was 0, so 1 shows that the last one won.
    EXPECT_EQ(static_cast<BRFieldsMissing*>(engine->BusinessRules()[0].get())->MaxMissing, 1);
    // The order is part of the check: the repeated parameter comes first, then the unknown one,
    // then the Note, which follows the rule in the section.
    EXPECT_EQ(findings,
              (std::vector<std::string>{
                  "BusinessValidationErrors/R BRFieldsMissing/ValueParameters: it holds 2 Parameters MaxMissing: the "
                  "last, <Value>1</Value>, is read",
                  "BusinessValidationErrors/R BRFieldsMissing/ValueParameters/Parameter: <Code>MaxMising</Code> is none "
                  "of MaxMissing: the parameter is no parameter of BRFieldsMissing, it is ignored",
                  "BusinessValidationErrors/Note: the text checked by hand is not read: it holds no Code, fields or "
                  "parameters: it is no rule, it is ignored"}));
}

}  // namespace
