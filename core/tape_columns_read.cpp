/*
 * Keeps the words and date marks of a model's declared columns, found by name, and tests a cell's
 * text against such words. The setters change every entry of the name in place and store views, so
 * the characters behind the words must outlive the list.
 */
#include "core/tape_columns_read.h"

#include <algorithm>
#include <cctype>

#include "core/c_space.h"

std::string_view WithoutText(const TapeColumnRead& column) {
    return column.without.empty() ? std::string_view("the run ends at the first loan a step reads it for")
                                  : column.without;
}

void CompareWords(TapeColumnsRead& columns, std::string_view name, std::string_view words) {
    for (TapeColumnRead& column : columns)
        if (column.name == name) column.words = words;
}

void ReadDatesAsText(TapeColumnsRead& columns, std::initializer_list<std::string_view> names) {
    for (TapeColumnRead& column : columns)
        for (const std::string_view name : names)
            if (column.name == name) column.dateText = true;
}

// An exact match returns false at once, even after an earlier word matched loosely, so a loose
// match is only noted until all words are seen.
bool MatchesWordOnlyLoosely(std::string_view text, std::string_view words) {
    // "*": the steps read the text in capitals, so only blanks tell.
    const bool anyCase = words.starts_with('*');
    if (anyCase) words.remove_prefix(1);
    // Blanks about the text, a no-break space (UTF-8) among them.
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    std::string_view trimmed = text;
    // One loop takes both kinds of blank, as they may alternate; the no-break space is two bytes
    // and goes whole.
    for (;;) {
        if (!trimmed.empty() && IsCSpace(trimmed.front()))
            trimmed.remove_prefix(1);
        else if (trimmed.starts_with(kNoBreakSpace))
            trimmed.remove_prefix(kNoBreakSpace.size());
        else
            break;
    }
    for (;;) {
        if (!trimmed.empty() && IsCSpace(trimmed.back()))
            trimmed.remove_suffix(1);
        else if (trimmed.ends_with(kNoBreakSpace))
            trimmed.remove_suffix(kNoBreakSpace.size());
        else
            break;
    }
    bool loose = false;
    for (std::size_t from = 0; from < words.size();) {
        // For "INV|SMSF|" the bars at 3 and 8 give INV and SMSF; `from` is then 9, the size, so
        // the closing bar adds no empty word.
        std::size_t end = words.find('|', from);
        if (end == std::string_view::npos) end = words.size();
        const std::string_view word = words.substr(from, end - from);
        from = end + 1;
        if (text == word) return false;
        // Only the text is raised, so words after "*" must be in capitals: "y" equals Y here,
        // while "Y " differs in size and goes on to the trimmed comparison.
        if (anyCase && text.size() == word.size() &&
            std::equal(text.begin(), text.end(), word.begin(), [](char x, char y) {
                return std::toupper(static_cast<unsigned char>(x)) == static_cast<unsigned char>(y);
            }))
            return false;
        loose = loose || (trimmed.size() == word.size() &&
                          std::equal(trimmed.begin(), trimmed.end(), word.begin(), [](char x, char y) {
                              return std::tolower(static_cast<unsigned char>(x)) ==
                                     std::tolower(static_cast<unsigned char>(y));
                          }));
    }
    return loose;
}
