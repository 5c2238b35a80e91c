/*
 * Checks the journal's text form and the marks that recognise files, mostly through tables of
 * cases. One sample journal is encoded, then given marks, cut, altered or re-encoded with a bad
 * field, and decoded again; the outcome is compared either with an expected journal, field by
 * field, or with a part of the refusal's reason. The marks of files are checked twice: on real
 * files in a temporary folder, where the system supplies identity and times, and on marks made by
 * hand, where the times can be set to the nanosecond. The tests share no mutable state, so their
 * order does not matter.
 */
#include "core/commit/commit_journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumo::files::DecodedJournal;
using lumo::files::FileMark;
using lumo::files::Journal;
using lumo::files::JournalStep;

// The device is fixed at 7 and the time has a sub-second part, so marks made here differ in number
// and size only. Mark(9, 99) and Mark(10, 100) can thus be told apart when a test asks which log
// mark counted.
FileMark Mark(unsigned long long number, unsigned long long size) { return {7, number, size, 1700000000, 123456789, true}; }

// A journal of two folders, as a commit in /data/deal1 with its log in
// /data/logs writes it in deal1: names and paths with the separators of the
// journal's lines in them.
Journal TwoFolders() {
    Journal journal;
    journal.commit = "0123456789abcdef0123456789abcdef";
    // The tab, the line feed and the percent sign must come back unchanged from a text that is
    // split into lines and fields; written raw, the line feed in the second path would end its
    // line early. The relative path leads from the first folder, the journal's own, to the second.
    journal.folders = {{7, 100, "/data/deal\t1 %", "."}, {7, 200, "/data/lo\ngs", "../lo\ngs"}};
    journal.self = 0;
    // An index into the two folders above, so 0 and 1 are the valid values; here the point lies in
    // the other folder than the journal.
    journal.pointFolder = 1;
    journal.pointName = "deal1.csv";
    // The three steps cover the three shapes a step can have: a file replaced (an aside and both
    // marks), a file moved to a free name (no aside, previous unknown) and a file taken away (an
    // aside, moved unknown). The folder index is left at its default, 0, so they all belong to the
    // journal's own folder.
    journal.steps = {{"res%1.csv", "res%1.csv.previous-42-3", Mark(1, 10), Mark(2, 11)},
                     {"new.csv", "", {}, Mark(3, 12)},
                     {"gone.csv", "gone.csv.previous-42-4", Mark(4, 13), {}}};
    journal.obsolete = {{"res%1.csv.incomplete", Mark(5, 14)}};
    return journal;
}

bool Same(const Journal& a, const Journal& b) {
    // The sizes are compared before any element is, because the loops below run to the size of a's
    // lists and index b's with the same number.
    if (a.commit != b.commit || a.self != b.self || a.pointFolder != b.pointFolder || a.pointName != b.pointName ||
        a.undone != b.undone || a.done != b.done || !(a.log == b.log) || a.folders.size() != b.folders.size() ||
        a.steps.size() != b.steps.size() || a.obsolete.size() != b.obsolete.size())
        return false;
    for (std::size_t i = 0; i < a.folders.size(); ++i)
        if (a.folders[i].device != b.folders[i].device || a.folders[i].number != b.folders[i].number ||
            a.folders[i].path != b.folders[i].path || a.folders[i].relative != b.folders[i].relative)
            return false;
    for (std::size_t i = 0; i < a.steps.size(); ++i)
        if (a.steps[i].name != b.steps[i].name || a.steps[i].aside != b.steps[i].aside ||
            !(a.steps[i].previous == b.steps[i].previous) || !(a.steps[i].moved == b.steps[i].moved))
            return false;
    for (std::size_t i = 0; i < a.obsolete.size(); ++i)
        if (a.obsolete[i].name != b.obsolete[i].name || !(a.obsolete[i].mark == b.obsolete[i].mark)) return false;
    return true;
}

// A journal comes back as it was written, with the marks appended to it:
// done, or undone with the failed run's log at its point; a mark cut short
// by a power cut is no mark; an empty lock file holds no journal.
TEST(CommitJournal, AJournalComesBackAsWrittenWithItsMarks) {
    const Journal journal = TwoFolders();
    const std::string text = lumo::files::EncodeJournal(journal);
    const std::string done = lumo::files::DoneMark(journal);
    const std::string undone = lumo::files::UndoneMark(journal);
    const std::string log = lumo::files::LogMark(Mark(9, 99));
    const std::string laterLog = lumo::files::LogMark(Mark(10, 100));
    // Each row gives the text appended after the checksum and the state it must decode to. The cut
    // rows drop at least the line end: "done" without its last byte has its whole content but no
    // line feed, and still leaves done false. A cut log after a whole undone mark loses the log
    // alone: undone stays true and the log stays unknown.
    const struct {
        std::string what;
        std::string marks;
        bool done;
        bool undone;
        FileMark log;
    } cases[] = {
        {"none", "", false, false, {}},
        {"done", done, true, false, {}},
        {"done cut short", done.substr(0, done.size() - 3), false, false, {}},
        {"done cut before its line end", done.substr(0, done.size() - 1), false, false, {}},
        {"undone", undone, false, true, {}},
        {"undone cut short", undone.substr(0, 4), false, false, {}},
        {"undone and a log", undone + log, false, true, Mark(9, 99)},
        {"undone and two logs: the last counts", undone + log + laterLog, false, true, Mark(10, 100)},
        {"undone and a log cut short", undone + log.substr(0, log.size() - 5), false, true, {}},
        {"undone and a log cut after its name", undone + "log\t", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The marks are joined to the encoded text just as a commit appends them to its lock file,
        // so the checksum covers the same bytes in each row.
        const DecodedJournal back = lumo::files::DecodeJournal(text + c.marks);
        ASSERT_EQ(back.kind, DecodedJournal::Kind::kJournal) << back.why;
        Journal expected = journal;
        expected.done = c.done;
        expected.undone = c.undone;
        expected.log = c.log;
        EXPECT_TRUE(Same(back.journal, expected));
        // Written again, a journal holds its last log mark only.
        if (c.what.find("cut") == std::string::npos && c.what.find("two") == std::string::npos) {
            EXPECT_EQ(lumo::files::EncodeJournal(expected), text + c.marks);
        }
    }
    EXPECT_EQ(lumo::files::DecodeJournal("").kind, DecodedJournal::Kind::kNone);
}

// Anything but a whole journal of this format with names in its folder is
// refused, and says why: what a disk, an editor, another version or a
// colleague may leave.
TEST(CommitJournal, AJournalThatFailsAnyCheckIsRefused) {
    const Journal model = TwoFolders();
    const std::string text = lumo::files::EncodeJournal(model);
    std::string crlf;
    // Every line gets a carriage return, the header's too, so the refusal is expected for the
    // format and not for the checksum.
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string randomBytes;
    // A fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int i = 0; i < 300; ++i) randomBytes += static_cast<char>(random() & 0xff);
    std::string flipped = text;
    // One letter changes to another and the line keeps its shape, so only the checksum can tell:
    // "New.csv" would be a valid name.
    flipped[flipped.find("new.csv")] = 'N';
    // Edits a copy of the model and encodes it afresh, so the checksum fits the edited content.
    // The refusal must then come from the check of the field itself, which a change made in the
    // finished text would not reach.
    const auto edited = [&model](auto edit) {
        Journal journal = model;
        edit(journal);
        return lumo::files::EncodeJournal(journal);
    };
    // The reason is matched as well as the refusal, so that a row cannot pass because some other
    // check caught it first. Steps[1] is used for most bad names because it has no aside that
    // would stop matching its name. The rows for formats 3 and 5 keep the model's lines under a
    // changed header, and must be answered by the format and not by the checksum.
    const struct {
        std::string what;
        std::string text;
        std::string why;  // a part of the reason given
    } cases[] = {
        {"the format before this one", "lumo commit journal 1\npoint\t\t-\nobsolete\t../victim.txt\ndone\n", "format"},
        {"a header alone", "lumo commit journal 4\n", "cut short"},
        {"the format of an earlier build", "lumo commit journal 3\n" + text.substr(text.find('\n') + 1),
         "older format (lumo commit journal 3), from an earlier build"},
        {"the format of a newer build", "lumo commit journal 5\n" + text.substr(text.find('\n') + 1),
         "newer format (lumo commit journal 5): it may come from a newer build of these programs"},
        {"a format number that is no number", "lumo commit journal 4a\n", "not a journal of this program's format"},
        {"random bytes", randomBytes, "format"},
        {"CR LF line ends", crlf, "format"},
        {"cut short", text.substr(0, text.size() / 2), "cut short"},
        {"a byte changed", flipped, "checksum"},
        {"a done line written by hand", text + "done\n", "goes on after its checksum"},
        {"the done mark of another commit", text + "done\t" + std::string(32, 'f') + "\n", "goes on after"},
        {"marked done and undone", text + lumo::files::DoneMark(model) + lumo::files::UndoneMark(model),
         "both done and undone"},
        {"a failed run's log of a commit not undone", text + lumo::files::LogMark(Mark(9, 99)), "not undone"},
        {"a damaged log mark", text + lumo::files::UndoneMark(model) + "log\t7:9\n", "goes on after"},
        {"a mark cut short, then another", text + "und" + lumo::files::DoneMark(model), "goes on after"},
        {"a step out of the folder", edited([](Journal& j) { j.steps[0].name = "../mine.txt"; }), "bare name"},
        {"a step in a subfolder", edited([](Journal& j) { j.steps[1].name = "sub/x.csv"; }), "bare name"},
        {"a step at the folder itself", edited([](Journal& j) { j.steps[1].name = ".."; }), "bare name"},
        {"a step with a control character", edited([](Journal& j) { j.steps[1].name = "a\x01.csv"; }), "bare name"},
        {"a step at the lock file", edited([](Journal& j) { j.steps[1].name = ".lumo-commit"; }), "bare name"},
        {"an aside of another name", edited([](Journal& j) { j.steps[0].aside = "victim.txt"; }), "aside"},
        {"an aside out of the folder",
         edited([](Journal& j) {
             // The aside starts just as one for "x" should, "x.previous-1-2", and only then climbs
             // out of the folder. A check of the beginning alone would let it pass, so the whole
             // aside must have the expected form.
             j.steps[0].name = "x";
             j.steps[0].aside = "x.previous-1-2/../../victim";
         }),
         "aside"},
        {"an obsolete file out of the folder",
         edited([](Journal& j) { j.obsolete[0].name = "../victim.txt.incomplete"; }), "obsolete"},
        {"an obsolete file that is no incomplete one", edited([](Journal& j) { j.obsolete[0].name = "victim.txt"; }),
         "obsolete"},
        {"a point out of the folder", edited([](Journal& j) { j.pointName = "../log.csv"; }), "commit point"},
        {"a point in no folder of the commit", edited([](Journal& j) { j.pointFolder = 2; }), "commit point"},
        {"its own folder not among the commit's", edited([](Journal& j) { j.self = 5; }), "own folder"},
        {"a folder that is no absolute path", edited([](Journal& j) { j.folders[1].path = "logs"; }), "folder line"},
        {"no commit number", edited([](Journal& j) { j.commit = "42"; }), "commit line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedJournal decoded = lumo::files::DecodeJournal(c.text);
        EXPECT_EQ(decoded.kind, DecodedJournal::Kind::kRefused);
        EXPECT_NE(decoded.why.find(c.why), std::string::npos) << decoded.why;
    }
}

// Names a journal may give: bare names in their folder only.
TEST(CommitJournal, OnlyBareNamesAreNamesInAFolder) {
    // Dots are refused only as the whole name: "..a" and "a.." are ordinary files. A backslash is
    // no separator on Linux, and "%09" is three plain characters, not a tab.
    for (const char* name : {"a.csv", "Result_UKExample_AAA.csv", ".hidden", "a b", "a\\b", "..a", "a..", "%09"})
        EXPECT_TRUE(lumo::files::IsBareName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "/a", "../a", "a/", "a\tb", "a\nb", "a\x7f"})
        EXPECT_FALSE(lumo::files::IsBareName(name)) << name;
}

// A file is recognised by its identity, size and time of last change; in a
// copy of its folder by its size and time; a file edited since is not the
// one marked.
TEST(CommitJournal, AFileIsRecognisedByItsMark) {
    // The process number keeps runs at the same time apart; the folder is cleared first because a
    // stopped run whose number is used again may have left files there.
    const fs::path dir = fs::temp_directory_path() / ("commit_mark_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the four bytes are in the
    // file before its mark is taken.
    std::ofstream(dir / "a.csv") << "text";
    const FileMark mark = lumo::files::MarkAt((dir / "a.csv").string());
    ASSERT_TRUE(mark.known);
    EXPECT_EQ(mark.size, 4u);
    EXPECT_TRUE(lumo::files::Recognised(mark, lumo::files::MarkAt((dir / "a.csv").string()), false));
    fs::copy_file(dir / "a.csv", dir / "copy.csv");
    struct stat status {};
    ASSERT_EQ(::stat((dir / "a.csv").c_str(), &status), 0);
    // The copy gets its own file number and a new time; giving it the original's times, access
    // first and then modification as utimensat expects, makes it what cp -a would leave. Without
    // this the size would agree but the time would not.
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "copy.csv").c_str(), times, 0), 0);
    const FileMark copy = lumo::files::MarkAt((dir / "copy.csv").string());
    EXPECT_FALSE(lumo::files::Recognised(mark, copy, false));
    EXPECT_TRUE(lumo::files::Recognised(mark, copy, true));
    // Appending keeps the file number but takes the size from 4 to 8 bytes, so the mark no longer
    // agrees even if the clock is too coarse to show a new time.
    std::ofstream(dir / "a.csv", std::ios::app) << "more";
    EXPECT_FALSE(lumo::files::Recognised(mark, lumo::files::MarkAt((dir / "a.csv").string()), false));
    EXPECT_FALSE(lumo::files::Recognised(mark, lumo::files::MarkAt((dir / "none.csv").string()), false));
    EXPECT_FALSE(lumo::files::MarkAt(dir.string()).known);
    fs::remove_all(dir);
}

// In a copy, a time that lost its sub-second part (a copy that keeps whole
// seconds only) still agrees, less well than the whole time; any other
// difference of time or size does not; in the folder itself, only the very
// file agrees.
TEST(CommitJournal, ACopyWithWholeSecondTimesKeepsItsFilesKnown) {
    using lumo::files::Agreement;
    const FileMark recorded{7, 11, 400, 1700000000, 123456789, true};
    const auto found = [](unsigned long long number, unsigned long long size, long long seconds, long nanoseconds) {
        return FileMark{7, number, size, seconds, nanoseconds, true};
    };
    // The recorded time ends in 123456789 nanoseconds. In a copy, 0 there counts as a lost part
    // and gives kWholeSeconds, while 5 is a different time and gives kNone. The seconds and the
    // size must agree in either case, and outside a copy a 0 is a difference like any other.
    const struct {
        const char* what;
        FileMark found;
        bool inCopy;
        Agreement agreement;
    } cases[] = {
        {"the same time, in a copy", found(12, 400, 1700000000, 123456789), true, Agreement::kExact},
        {"whole seconds, in a copy", found(12, 400, 1700000000, 0), true, Agreement::kWholeSeconds},
        {"another sub-second part, in a copy", found(12, 400, 1700000000, 5), true, Agreement::kNone},
        {"another second, in a copy", found(12, 400, 1700000001, 0), true, Agreement::kNone},
        {"another size, in a copy", found(12, 401, 1700000000, 0), true, Agreement::kNone},
        {"the very file", found(11, 400, 1700000000, 123456789), false, Agreement::kExact},
        {"the very file, whole seconds", found(11, 400, 1700000000, 0), false, Agreement::kNone},
        {"another file of the folder", found(12, 400, 1700000000, 123456789), false, Agreement::kNone},
        {"nothing", FileMark{}, true, Agreement::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lumo::files::AgreementOf(recorded, c.found, c.inCopy), c.agreement);
        EXPECT_EQ(lumo::files::Recognised(recorded, c.found, c.inCopy), c.agreement != Agreement::kNone);
    }
    // A time of whole seconds agrees exactly with itself.
    EXPECT_EQ(lumo::files::AgreementOf(found(11, 400, 1700000000, 0), found(12, 400, 1700000000, 0), true),
              Agreement::kExact);
}

// What a refusal shows of a journal: its size and its first bytes, control
// characters spelt out.
TEST(CommitJournal, AnExcerptShowsWhatAJournalHolds) {
    // The header's 21 characters, the carriage return, the line feed and the byte 1 make 24. The
    // line feed is shown as \n, the other two as \x and two digits.
    EXPECT_EQ(lumo::files::JournalExcerpt("lumo commit journal 1\r\n\x01"),
              "24 bytes, \"lumo commit journal 1\\x0D\\n\\x01\"");
    const std::string excerpt = lumo::files::JournalExcerpt(std::string(500, 'x'));
    // The size given is that of the whole text, 500, though only 120 bytes are shown; the dots
    // mark the cut.
    EXPECT_EQ(excerpt, "500 bytes, \"" + std::string(120, 'x') + "...\"");
    const std::string number = lumo::files::NewCommitNumber();
    EXPECT_TRUE(std::regex_match(number, std::regex("[0-9a-f]{32}"))) << number;
    // Two draws of 128 random bits practically never agree, so equal numbers would mean the source
    // is not random.
    EXPECT_NE(number, lumo::files::NewCommitNumber());
}

}  // namespace
