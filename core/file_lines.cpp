/*
 * Counts a file's lines by reading it to the end with LineReader.
 */
#include "core/file_lines.h"

#include "core/line_reader.h"

int CountFileLines(const std::string& path) {
    LineReader reader;
    if (!reader.Open(path)) return 0;
    int reads = 0;
    std::string line;
    while (reader.ReadLine(line)) ++reads;
    return reads;
}
