#pragma once
// The white space of the "C" locale, which the number and date readers skip
// as strtol and atof do, whatever locale the process runs in.

inline bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
