#pragma once
// What a model declares of the tape columns its steps read, where it lists
// its columns (its loan table): the run names every one that the field
// definitions leave out before any loan is read, and the model's page lists
// them. A step that reads a column the definitions lack ends the run at
// that read, unless the model reads the column as optional.

#include <initializer_list>
#include <string_view>
#include <vector>

class ListSource;

struct TapeColumnRead {
    std::string_view name;
    // What the steps take when the definitions leave the column out; empty
    // when the run ends at the first loan a step reads it for.
    std::string_view without = {};
    // When the model reads the column: empty for every run, else the
    // setting that has it read ("with aBOEFlag TRUE").
    std::string_view when = {};
    // Whether the run's settings have the model read it; null: every run.
    bool (*readIn)(const ListSource* settings) = nullptr;
    // For a list column whose empty cell the model reads on purpose, what
    // the empty cell means to it ("no mortgage insurer"); empty otherwise,
    // when an empty cell reads as no item and the run counts it.
    std::string_view emptyMeans = {};
    // For a TEXT column whose text the model reads as the name of an item
    // of a list (a text the list does not name reads as its first item),
    // the list's code; empty otherwise. The run counts the texts the list
    // does not name, as it counts those of LIST columns.
    std::string_view itemOf = {};
    // For a column whose text the steps compare with fixed words, the
    // words, each followed by "|" ("INV|SMSF|"); empty otherwise. A TEXT
    // cell that matches one of them only in other letter case or with blanks
    // about it ("inv", "INV ", a no-break space) is compared as written, and
    // counted. A "*"
    // first: the steps read the text in capitals, and only blanks count.
    std::string_view words = {};
    // For a TEXT column whose text the steps read as a date of eight digits,
    // year, month and day ("20180315"): a text of another form is no date to
    // them (day number 0), and the run counts it as a cell not read as
    // written; a column defined otherwise than TEXT is named, its cells
    // reading otherwise than they are written.
    bool dateText = false;
};

using TapeColumnsRead = std::vector<TapeColumnRead>;

// Gives the column `name` of `columns` the words its steps compare its
// text with (TapeColumnRead::words); a column not listed is left alone.
void CompareWords(TapeColumnsRead& columns, std::string_view name, std::string_view words);

// Marks the columns of `names` of `columns` as read as dates of eight
// digits (TapeColumnRead::dateText); a column not listed is left alone.
void ReadDatesAsText(TapeColumnsRead& columns, std::initializer_list<std::string_view> names);

// Whether `text` is none of `words` (TapeColumnRead::words) as written but
// one of them in other letter case or with blanks about it.
bool MatchesWordOnlyLoosely(std::string_view text, std::string_view words);

// "the run ends at the first loan a step reads it for", or `without`.
std::string_view WithoutText(const TapeColumnRead& column);
