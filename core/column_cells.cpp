/*
 * Hands every caller the same mutex, constructed on the first call.
 */
#include "core/column_cells.h"

std::mutex& column_cells::StorageLock() {
    static std::mutex lock;
    return lock;
}
