#pragma once
// The names of the run configuration that take no effect: an assumption the
// model does not bind, an assumption the model binds that no element gives,
// a switch text that is neither TRUE nor FALSE, an element that no reader
// knows. They are found while the configuration is read and the model binds
// its assumptions, and written to the log as Warning debug records once it
// is open; without the debug log only their number is told.
//
// Lumorun runs one job per process; several readers take elements of its one
// parsed configuration (the run options, the country's settings, the
// definitions of every chunk of both passes), so the findings are kept
// process-wide, each text once, in the order first found.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace name_findings {

// Keeps a finding on a name of the configuration unless one of the same
// text is kept already. `function` and `line` are the source place its
// Warning record names.
void Add(std::string_view function, int line, std::string text);
// The same for a name the model reads that the configuration does not give:
// written to the log like the others, not one of the names of the
// configuration that Count counts; SummaryLine counts it apart when
// `counted` (what the model works out itself is not).
void AddAbsent(std::string_view function, int line, std::string text, bool counted = true);

// One finding that lists the `columns` tape columns the model reads and the
// field definitions leave out: written to the log like the others, counted
// by its columns (CountAbsentColumns).
void AddAbsentColumns(std::string_view function, int line, std::string text, std::size_t columns);
// A pool figure of a deal result XML that is not a finite number (nan or
// inf): written to the log like the others, counted apart.
void AddNonFiniteFigure(std::string_view function, int line, std::string text);

// A value of the configuration that is not read as it is written: a text
// its reader does not read whole (a number, a date, a list item), a table,
// list or spectrum whose shape is not read as it seems (a missing or
// repeated cell, bounds out of order), an assumption given twice. Written to
// the log like the others, counted apart (CountValues).
void AddValue(std::string_view function, int line, std::string text);

// The texts kept, in the order first found.
std::vector<std::string> Texts();
// The number of findings on names of the configuration (not AddAbsent's).
std::size_t Count();
// The number of AddAbsent's findings that count.
std::size_t CountAbsent();
// The columns of AddAbsentColumns's findings.
std::size_t CountAbsentColumns();
// The number of AddNonFiniteFigure's findings.
std::size_t CountNonFiniteFigures();
// The number of AddValue's findings.
std::size_t CountValues();

// Writes every finding not written before as a Warning debug record (none
// while the debug log is off).
void WritePending();

// Forgets every finding, written or not (for tests).
void Clear();

// The line for standard error when the debug log is off and findings that
// count were kept: "<n> names in <config> took no effect: run with -dlog
// true to list them" (or "1 name ... list it"), "<v> values in <config> are
// not read as written: ..." (or "1 value ... is not read as written: ...
// list it"), "<config> leaves out <m> assumptions the model reads: run with
// -dlog true to list them", or several of them, the first naming the
// configuration: "<n> names in <config> took no effect, <v> values are not
// read as written and it leaves out <m> assumptions the model reads: ...";
// the tape columns the definitions leave out join the assumptions ("...
// leaves out <m> assumptions and <k> tape columns the model reads: ...").
// Then, on a line of its own, "<p> pool figures of the deal result XML are
// not finite numbers: run with -dlog true to list them" (or "1 pool figure
// ... is not a finite number: ... list it"). Empty when there are none.
std::string SummaryLine(const std::string& configPath);

// "Country <code>", the place of the findings in a Country; "Country" when
// it has no Code.
std::string CountryPlace(const std::string& code);

// Whether a switch text reads otherwise than it seems to: one that reads as
// off and is not FALSE in any letter case ("True" where only "TRUE" is on,
// "yes", "1", an empty text). A text that reads as on, or any FALSE, says
// what it does.
bool SwitchTextMisleads(std::string_view text, bool readsOn);

// The finding on a switch text that misleads: "<place>: <tag>text</tag> is
// neither TRUE nor FALSE: it is read as FALSE", then ", " and `consequence`
// when that is not empty.
std::string SwitchFinding(const std::string& place, const std::string& tag, const std::string& text,
                          std::string_view consequence = {});
// Keeps SwitchFinding for a switch text that misleads.
void CheckSwitch(std::string_view function, int line, const std::string& place, const std::string& tag,
                 const std::string& text, bool readsOn, std::string_view consequence = {});

// ---- Lines of the summary that other parts of the run tell ----

// Sets the standard-error line kept under `key` (the reading of the tapes
// tells its counts so: engine/tape_findings.h). SummaryLine ends with these
// lines, in the order their keys were first set; setting a key again
// replaces its line. Clear forgets them.
void SetSummaryLine(const std::string& key, std::string line);
// The lines set, in that order.
std::vector<std::string> OtherSummaryLines();

}  // namespace name_findings
