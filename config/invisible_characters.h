#pragma once
// Characters that show as nothing, or as a plain blank, where a name is
// read or written: the no-break and other wide spaces, the zero-width
// characters, the byte-order mark, the direction marks and the C1 controls.
// A Code or Name that holds one looks like another name that is not it: a
// file, a column or a figure written under it bears a name the analyst
// cannot see, and a text typed as it is shown does not find it.

#include <string>
#include <string_view>

namespace invisible_characters {

// The first such character of the UTF-8 text `text` (its code point); 0
// when it holds none.
char32_t First(std::string_view text);

// "U+200B".
std::string CodePoint(char32_t c);

// `text` with each such character written as its code point between
// brackets ("AAA[U+200B]"), to be seen in a message.
std::string Marked(std::string_view text);

}  // namespace invisible_characters
