#pragma once
// The files a run reads by their path more than once (an external table is
// counted, then read): each opening must find the file the run first found
// under that path, as it was then, so that no table is sized by one version
// and filled from another. A file replaced or written over between two
// readings, or while one lasts, ends the run with an error naming it.
//
// The comparison is the run's (lumorun turns it on before it reads its
// configuration): a program that reads a file again on purpose, or a test
// that writes a new file under an old name, is left alone.

#include <string>

namespace input_identity {

// Turns the comparison on for the process, forgetting the files seen.
void Enable();
// Turns it off and forgets the files seen.
void Disable();

// Compares the open file `descriptor` of `path` with the file the run first
// opened under that path (device, file number, size and time of last
// change); remembers it at its first opening. Throws std::runtime_error
// "Input file <path> was changed while the run read it (...): run again once
// it is written" when they differ. Nothing while the comparison is off.
void Check(const std::string& path, int descriptor);

}  // namespace input_identity
