#pragma once
// Whether every line of a block of whole lines holds an even number of
// double quotes: then none ends inside quotes, and the lines need no look
// at their quotes past the key. The reading thread finds it for each block
// while the lines of the block before are split.

#include <cstddef>

// `bytes` starts at a line start; its last line may lack its line end. A
// line ends at a line feed, and with `carriageReturns` at a carriage return
// too.
bool EveryLineHasEvenQuotes(const char* bytes, std::size_t size, bool carriageReturns);
