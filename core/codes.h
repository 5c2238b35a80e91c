#pragma once
// The single definition of the text codes of configuration and report
// documents. Texts are compared whole and case-sensitively; an unknown text is
// no error but falls to a default code.

#include <string>
#include <string_view>

// "DECIMAL" 0, "INTEGER" 1, "DATE" 2, "LIST" 4, "BOOLEAN" 5, matrices 6 to 9,
// maps 10 and 11; anything else is text, 3.
int DataTypeCode(std::string_view text);
// The Datatype text of a data type code as the documents spell it in upper
// case ("DECIMAL", ... "MAP2D", "TEXT" for 3); the number itself for a code
// without one.
std::string DataTypeName(int code);
// "UK" (and "UK_BOE") 0 to "SVI" 38; anything else 255.
int CountryModelCode(std::string_view text);
// "StandardModel" 0 to "RezadediStrats" 4; anything else 0.
int RunModeCode(std::string_view text);
