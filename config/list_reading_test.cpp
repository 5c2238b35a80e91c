/*
 * Feeds small XML configurations to ReadList and ReadSpectrum and checks, text for text, what the
 * readers report, refuse and return. A finding travels from the reader into the store behind
 * name_findings, which the tests share, so the fixture empties it around each test and its helper
 * empties it again before each read. Odd but readable input is checked through the texts in that
 * store, refused input through the message of the std::runtime_error. The remaining checks look at
 * the definition itself, or at the LookupList built from it.
 */
#include "config/list_reading.h"

#include "config/config_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"
#include "core/codes.h"
#include "core/lookup_list.h"

namespace {

// The tests that expect findings go through Findings(). Those that expect a refusal, or look at
// the returned definition, call xml.Read and ReadList themselves, since Findings() drops the
// definitions and does not catch what a reader throws.
class ListReading : public ::testing::Test {
protected:
    // Findings outlive the reader that noted them. Without this a finding left by an earlier test
    // in the same run would join the texts and the count compared here.
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
    // The findings on the Lists of a Country UK holding `lists`.
    std::vector<std::string> Findings(const std::string& lists) {
        // One test calls this once per case, so SetUp alone is not enough: the second case would
        // also return the findings of the first.
        name_findings::Clear();
        // The same lists stand under UK and GER. A reader or selection that touched GER would add
        // texts to the result, and the exact comparison with the UK texts would fail.
        const ConfigElement root = xml.Read("<LumoConfig><Country><Code>UK</Code><Lists>" + lists +
                                            "</Lists></Country><Country><Code>GER</Code><Lists>" + lists +
                                            "</Lists></Country></LumoConfig>");
        // The definitions returned are dropped, as the findings are what counts here. A child that
        // is not a List goes to ReadSpectrum whatever its tag, so `lists` should hold List and
        // Spectrum elements.
        for (const ConfigElement& entry : SelectedCountry(root, CountryModelCode("UK")).Child("Lists").Children()) {
            if (entry.Tag() == "List")
                ReadList(entry);
            else
                ReadSpectrum(entry);
        }
        std::vector<std::string> texts = name_findings::Texts();
        // Sorting frees the expected texts from the order in which the readers check things.
        // Repeated texts stay, so a finding noted twice still fails a comparison.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    assumptions_test::Fragments xml;
};

// The arguments go into the XML as they are. An empty `id` thus gives an ID element that is
// present but empty, which is read as 0, and not an item without an ID, which is left out. `tag`
// is MinInclusive or MinExclusive.
std::string Band(const std::string& name, const std::string& id, const std::string& tag, const std::string& bound) {
    return "<Item><Name>" + name + "</Name><ID>" + id + "</ID><" + tag + ">" + bound + "</" + tag + "></Item>";
}

// The null item of lstN has an ID and no bound, and that is no finding. It also takes no part in
// the ascending check, which compares just the bounds 0 and 1 of Low and High.
TEST_F(ListReading, ListsAndSpectraOfTheirShapeSayNothing) {
    EXPECT_EQ(Findings(assumptions_test::ListXml("lstA", {{"A", 1}, {"B", 2}}) +
                       assumptions_test::SpectrumXml("lstS", {{0, 1}, {0.5, 2}, {0.8, 3}}) +
                       "<Spectrum><Code>lstN</Code><Items><Item><Name>None</Name><ID>0</ID><IsNull>TRUE</IsNull></Item>" +
                       Band("Low", "1", "MinExclusive", "0") + Band("High", "2", "MinExclusive", "1") +
                       "</Items></Spectrum>"),
              std::vector<std::string>{});
    // The count is asked for beside the texts, so that a value finding counted without a text
    // would show too.
    EXPECT_EQ(name_findings::CountValues(), 0u);
}

TEST_F(ListReading, EachItemOrBoundNotReadAsWrittenIsNamedInTheRunCountryOnly) {
    // `what` labels a failing case in the test output. `findings` may be written in any order, as
    // the loop sorts a copy before comparing.
    struct Case {
        const char* what;
        std::string lists;
        std::vector<std::string> findings;
    };
    // Both prefixes are the Place() of the element read, to which the reader adds "/Items/Item
    // <Name>" when a single item is meant.
    const std::string spectrum = "Country UK, Lists/Spectrum lstS";
    const std::string list = "Country UK, Lists/List lstA";
    // An item without a name is shown by its position from 1: "Item 4" and "Item 3" below are
    // places, though the IDs happen to be equal. One slip can give two findings: "0,5" is read as
    // 0, which is reported, and 0 is then not above the bound 0 before it. Items left out add no
    // bound, so with D2 and D3 gone the bounds compared are 0 and 2. The IDs 1 and 01 are the same
    // because they are compared as numbers, while the finding shows the text 01 as written.
    const std::vector<Case> cases = {
        {"bounds that do not ascend",
         "<Spectrum><Code>lstS</Code><Items>" + Band("D1", "1", "MinInclusive", "0") +
             Band("D2", "2", "MinInclusive", "0.22") + Band("D3", "3", "MinInclusive", "0.18") + "</Items></Spectrum>",
         {spectrum + "/Items/Item D3: <MinInclusive>0.18</MinInclusive> is not above 0.22, the bound of the item "
                     "before it: the bands are searched in the order written, a value taking the band before the "
                     "first bound above it"}},
        {"one MinExclusive among MinInclusive bounds",
         "<Spectrum><Code>lstS</Code><Items>" + Band("D1", "1", "MinInclusive", "0") +
             Band("D2", "2", "MinInclusive", "0.2") + Band("D3", "3", "MinExclusive", "0.4") + "</Items></Spectrum>",
         {spectrum + ": its bounds mix MinInclusive and MinExclusive: every bound is read as MinExclusive, the kind "
                     "of the last one"}},
        {"a band without its bound and one without its ID",
         "<Spectrum><Code>lstS</Code><Items>" + Band("D1", "1", "MinInclusive", "0") +
             "<Item><Name>D2</Name><ID>2</ID></Item><Item><Name>D3</Name><MinInclusive>1</MinInclusive></Item>"
             "<Item><ID>4</ID><MinInclusive>2</MinInclusive></Item></Items></Spectrum>",
         {spectrum + "/Items/Item D2: the item has no MinInclusive or MinExclusive: it is left out, its values fall "
                     "in the band before it",
          spectrum + "/Items/Item D3: the item has no ID: it is left out, its values fall in the band before it",
          spectrum + "/Items/Item 4: the item has no Name: its band's name is empty"}},
        {"a null item without its ID",
         "<Spectrum><Code>lstS</Code><Items><Item><Name>N</Name><IsNull>TRUE</IsNull></Item>" +
             Band("D1", "1", "MinInclusive", "0") + "</Items></Spectrum>",
         {spectrum + "/Items/Item N: the null item has no ID: it is left out, so the spectrum has no null band"}},
        {"numbers not wholly a number",
         "<Spectrum><Code>lstS</Code><Items>" + Band("D1", "1.5", "MinInclusive", "0") +
             Band("D2", "2", "MinInclusive", "0,5") + "</Items></Spectrum>",
         {spectrum + "/Items/Item D1: <ID>1.5</ID> is not a whole number: it is read as 1",
          spectrum + "/Items/Item D2: <MinInclusive>0,5</MinInclusive> is not wholly a number: it is read as 0",
          spectrum + "/Items/Item D2: <MinInclusive>0,5</MinInclusive> is not above 0, the bound of the item before "
                     "it: the bands are searched in the order written, a value taking the band before the first "
                     "bound above it"}},
        {"a spectrum without bounds",
         "<Spectrum><Code>lstS</Code><Items><Item><Name>D1</Name><ID>1</ID></Item></Items></Spectrum>",
         {spectrum + ": no item has a MinInclusive or MinExclusive: every value takes the band of the first item"}},
        {"list items without their ID or Name, or with two IDs",
         "<List><Code>lstA</Code><Items><Item><Name>Prime</Name><ID>1</ID></Item><Item><Name>Sub-prime</Name></Item>"
         "<Item><ID>3</ID></Item><Item><Name>Mixed</Name><ID>4</ID><ID>5</ID></Item></Items></List>",
         {list + "/Items/Item Sub-prime: the item has no ID: it is left out, and the text Sub-prime reads as the first "
                 "item, Prime",
          list + "/Items/Item 3: the item has no Name: it is left out",
          list + "/Items/Item Mixed: the item holds 2 IDs: the last is read"}},
        {"a list without IDs",
         "<List><Code>lstA</Code><Items><Item><Name>A</Name></Item></Items></List>",
         {list + ": no item has an ID: every item reads as the value code 0"}},
        {"empty IDs",
         "<List><Code>lstA</Code><Items><Item><Name>A</Name><ID></ID></Item><Item><Name>B</Name><ID>2</ID></Item>"
         "</Items></List><Spectrum><Code>lstS</Code><Items>" +
             Band("D1", "", "MinInclusive", "0") + "</Items></Spectrum>",
         {list + "/Items/Item A: its ID is empty: it is read as 0",
          spectrum + "/Items/Item D1: its ID is empty: it is read as 0"}},
        {"an item given again with its ID",
         "<List><Code>lstA</Code><Items><Item><Name>A</Name><ID>1</ID></Item><Item><Name>B</Name><ID>2</ID></Item>"
         "<Item><Name>A</Name><ID>01</ID></Item></Items></List>",
         {list + "/Items/Item A: the item A is given again, with the same ID 01: it is read once, where it first "
                 "stands"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected = c.findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Findings(c.lists), expected);
        // Each expected text must also have been counted once as a value finding.
        EXPECT_EQ(name_findings::CountValues(), expected.size());
    }
}

// A repeat of an item's name and ID is read once, where the item first
// stands: models count a list's items and read some by their places (the US
// months number the columns of the index tables), which a repeat shifted.
TEST_F(ListReading, AnItemGivenAgainWithItsIdIsReadOnceInItsPlace) {
    // Four items are written and three kept. The first 200002 takes place 1, counted from 0; the
    // second has the same name and ID, so it is dropped after handing over its Value; 200003 then
    // takes place 2.
    const ConfigElement list = xml.Read(
        "<List><Code>lstM</Code><Items><Item><Name>200001</Name><ID>1</ID></Item><Item><Name>200002</Name><ID>2</ID>"
        "</Item><Item><Name>200002</Name><ID>2</ID><Value>Feb</Value></Item><Item><Name>200003</Name><ID>3</ID></Item>"
        "</Items></List>",
        "Country/Lists/List");
    const LookupList months(ReadList(list));
    EXPECT_EQ(months.ItemCount(), 3);
    EXPECT_EQ(months.Names(), (std::vector<std::string>{"200001", "200002", "200003"}));
    // Were the repeat kept, 200003 would stand at 3. The -1 is the fallback, which would show that
    // the name was not found.
    EXPECT_EQ(months.GetIndex("200003", -1), 2);
    // The repeat's Value joins the item, as the name's look-ups took it.
    EXPECT_EQ(months.GetDisplayNameOfValue(2), "Feb");
}

// An item named by the empty text, or by a name that looks like another
// one, would take texts not meant for it: refused before anything is read.
TEST_F(ListReading, AnEmptyOrInvisibleNameIsRefused) {
    // The message says "Item 2" because an empty name is replaced by the item's position, and the
    // valid item 2008 stands first.
    const std::string kEmpty =
        "CONFIG,Country UK, Lists/List lstY/Items/Item 2: its Name is empty: the texts meant for the item (a tape's "
        "cells, a table's keys) would read another item; give the item its name, or leave the item out";
    // Builds the expected refusal. `shown` is the text with its invisible character already
    // written as [U+....], and `place` ends at the element that holds the text, without the item's
    // name or position.
    const auto invisible = [](const std::string& place, const std::string& tag, const std::string& shown,
                              const std::string& character) {
        return "CONFIG,Country UK, Lists/List " + place + ": <" + tag + ">" + shown + "</" + tag +
               "> holds the invisible character " + character + " (shown here as [" + character +
               "]): what is read or written under this " + (tag == "Code" ? "Code" : "name") +
               " would look like another that it is not; write it without the character";
    };
    // The first two names come out empty and meet the empty-name refusal; the other three hold an
    // invisible character and get the other message, even when nothing else is in the name. The
    // literal is split before 2022 because a hex escape takes in the hex digits that follow it:
    // unsplit, \xBF would run on into the year.
    const struct {
        const char* what;
        std::string item;
        std::string refusal;
    } cases[] = {
        {"<Name/>", "<Item><Name/><ID>2</ID></Item>", kEmpty},
        {"a comment alone", "<Item><Name><!-- 2022 --></Name><ID>2</ID></Item>", kEmpty},
        {"a no-break space alone", "<Item><Name>\xC2\xA0</Name><ID>2</ID></Item>",
         invisible("lstY/Items/Item/Name", "Name", "[U+00A0]", "U+00A0")},
        {"a zero-width space after the year", "<Item><Name>2022\xE2\x80\x8B</Name><ID>2</ID></Item>",
         invisible("lstY/Items/Item/Name", "Name", "2022[U+200B]", "U+200B")},
        {"a byte-order mark before the year", "<Item><Name>\xEF\xBB\xBF" "2022</Name><ID>2</ID></Item>",
         invisible("lstY/Items/Item/Name", "Name", "[U+FEFF]2022", "U+FEFF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is read outside the try, so an exception from this step fails the test and
        // is not compared as if it were the refusal.
        const ConfigElement root =
            xml.Read("<LumoConfig><Country><Code>UK</Code><Lists><List><Code>lstY</Code><Items><Item><Name>2008"
                     "</Name><ID>1</ID></Item>" + c.item + "</Items></List></Lists></Country></LumoConfig>");
        try {
            ReadList(SelectedCountry(root, CountryModelCode("UK")).Child("Lists").Children("List").front());
            // Reached just when ReadList did not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
    }
    // A Code is refused alike; an item's Value is no name, and keeps what it holds.
    const ConfigElement root = xml.Read(
        "<LumoConfig><Country><Code>UK</Code><Lists><List><Code>lstY\xC2\xA0</Code><Items><Item><Name>A</Name>"
        "<ID>1</ID><Value>A\xC2\xA0" "B</Value></Item></Items></List><List><Code>lstZ</Code><Items><Item><Name>A"
        "</Name><ID>1</ID><Value>A\xC2\xA0" "B</Value></Item></Items></List></Lists></Country></LumoConfig>");
    // The front list has the invisible character in its Code and the back one has a plain Code.
    // Both carry the same Value, so the Code is what sets them apart.
    const std::vector<ConfigElement> lists =
        SelectedCountry(root, CountryModelCode("UK")).Child("Lists").Children("List");
    try {
        ReadList(lists.front());
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), invisible("lstY[U+00A0]/Code", "Code", "lstY[U+00A0]", "U+00A0"));
    }
    // Were the Value refused too, ReadList would throw here and fail the test. The no-break space
    // has to come back byte for byte.
    EXPECT_EQ(ReadList(lists.back()).items.front().value, std::optional<std::string>("A\xC2\xA0" "B"));
}

// An ExternalSource without a File reads no list file: the list would lack
// its items.
TEST_F(ListReading, AnExternalSourceWithoutAFileIsRefused) {
    // Both spellings give an element without children, so the check for a File fails alike.
    // ReadList throws while it gathers the entries, before the checks on the list's items.
    for (const std::string& source : {std::string("<ExternalSource/>"), std::string("<ExternalSource></ExternalSource>")}) {
        SCOPED_TRACE(source);
        const ConfigElement list =
            xml.Read("<LumoConfig><Country><Code>UK</Code><Lists><List><Code>lstE</Code><Items>" + source +
                     "</Items></List></Lists></Country></LumoConfig>");
        try {
            ReadList(SelectedCountry(list, CountryModelCode("UK")).Child("Lists").Children("List").front());
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "CONFIG,Country UK, Lists/List lstE/Items/ExternalSource: it has no File: no list file is read "
                      "for it, and the list would lack the items of lstE.csv; give it a File (the file of a list is "
                      "named after its Code, whatever the File says)");
        }
    }
    // A File of any text reads the file of the list's Code.
    const ConfigElement list = xml.Read("<List><Code>lstE</Code><Items><ExternalSource><File/></ExternalSource>"
                                        "</Items></List>",
                                        "Country/Lists/List");
    // The 0 is the number of Items written before the ExternalSource, the place where the file's
    // items are to go. ReadList just records it and opens no file, so the test needs no lstE.csv.
    EXPECT_EQ(ReadList(list).externalAfter, std::vector<std::size_t>{0});
}

}  // namespace
