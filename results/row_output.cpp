/*
 * Picks, per thread, the standard streams or the capture of the innermost living Capturing object.
 * Asking for a stream already marks the capture used.
 */
#include "results/row_output.h"

#include <iostream>

namespace row_output {

namespace {

thread_local Capture* current = nullptr;

}  // namespace

std::ostream& Out() {
    if (current == nullptr) return std::cout;
    current->used = true;
    return current->out;
}

std::ostream& Err() {
    if (current == nullptr) return std::cerr;
    current->used = true;
    return current->err;
}

Capturing::Capturing(Capture& capture) : previous_(current) { current = &capture; }

// Brings back the outer capture, so nested scopes must end in reverse order.
Capturing::~Capturing() { current = previous_; }

}  // namespace row_output
