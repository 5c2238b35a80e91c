/*
 * Hands every caller the same mutex, built on the first call.
 */
#include "models/common/program_lock.h"

std::recursive_mutex& ProgramLock::Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
