#pragma once
// The descriptors of standard input, output and error (0, 1 and 2) at the
// start of a program (core/commit/commit_transaction.h states the whole
// protocol).
//
// POSIX only.

namespace lumo::files {

// Opens each of the descriptors 0, 1 and 2 that the program was started
// without (a cron job's or a service's "program >&-") on /dev/null, so that
// no file the program opens takes its number and receives what is written
// to the console. Call it first in main, before any file is opened.
void OpenClosedStandardStreams();

}  // namespace lumo::files
