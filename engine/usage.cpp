/*
 * Writes to standard error the command line as received, then the expected form of the command and
 * its options; it neither checks the arguments nor ends the program.
 */
#include "engine/usage.h"

#include <iostream>
#include <string>

void PrintUsage(int argc, char* argv[]) {
    std::cerr << argv[0] << std::endl;
    for (int i = 0; i < argc; ++i) std::cerr << "|" << argv[i];
    std::cerr << "\n-----------------------\n"
              << "EXPECTED COMMAND FORMAT \n"
              << "\n-----------------------\n";
    // Needs argv[0] to be present, whatever argc says.
    const std::string program = argv[0];
    // Accepts both kinds of slash, so "/opt/bin/run" and "C:\bin\run" both shorten to "run"; a
    // name without any is printed whole.
    const auto cut = program.find_last_of("/\\");
    std::cerr << (cut == std::string::npos ? program : program.substr(cut + 1))
              << " <LumoEMEA_Config.xml>"
              << " -log <logfile.txt>"
              << " -tprof <yes/no>"
              << " -dlog <yes/no>"
              << "\n\n";
    std::cerr << ". <LumoEMEA_Config.xml>\tis mandatory and must be the first input parameter\n"
              << ". <log.csv>[optional] The path of the log file\n"
              << ". -log <logfile.txt>\t[optional] Provide the output file for logs\n"
              << ". -tprof <yes/no>\t[optional] Switch on/off the RMBS engine time profiler "
                 "(default: no)\n"
              << ". -dlog <yes/no>\t[optional] Switch on/off debug level logs (default: no)\n";
}
