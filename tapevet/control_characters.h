#pragma once
// Control characters in tape values: which bytes they are, and how a text
// that may hold them is shown in the result document. XML 1.0 holds no
// control character but the tab and the line ends, nor the characters
// U+FFFE and U+FFFF: a value that held one as it was would stop the
// document from being written.

#include <string>
#include <string_view>

// Whether the text holds a control character: a byte below 0x20 (the tab
// and the carriage return included) or 0x7F.
bool HoldsControlCharacter(std::string_view text);

// The distinct control characters of the text, in the order they first
// come, each once.
std::string ControlCharactersOf(std::string_view text);

// The text as the result document shows it: each control character as \t,
// \r, \n or \xNN (two upper-case hex digits), as the findings of a
// configuration show them, each byte of U+FFFE and U+FFFF (UTF-8) as \xNN,
// and so each byte that is no part of a well-formed UTF-8 character (a
// Latin-1 é, 0xE9); every other byte as it is.
std::string ShownText(std::string_view text);
