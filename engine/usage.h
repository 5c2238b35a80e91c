#pragma once

// Writes Lumorun's usage text to standard error.
void PrintUsage(int argc, char* argv[]);
