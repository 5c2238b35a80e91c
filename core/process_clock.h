#pragma once

// Wall-clock seconds since the process started, from a steady clock. The log
// and the elapsed-time line use it; the C library's clock() would count CPU
// time on this platform, which a multi-threaded run inflates.
double SecondsSinceStart();
