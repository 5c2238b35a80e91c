#include "core/cell_array.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace cell_memory {

#if defined(__linux__)

namespace {

// The huge page of x86-64 and of 4 KiB-page arm64; elsewhere the alignment
// merely costs a little address space.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::size_t PageSize() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t MappedLength(std::size_t bytes) {
    const std::size_t page = PageSize();
    return (bytes + page - 1) / page * page;
}

}  // namespace

// The room is mapped between two inaccessible pages, so that running off
// either end of an array faults at once instead of writing into the array
// mapped next to it; under the address sanitizer the bytes between the
// array's end and the page's are reported too.
void* Map(std::size_t bytes) {
    const std::size_t page = PageSize();
    const std::size_t length = MappedLength(bytes);
    const std::size_t reserved = length + 2 * page + kHugePage;
    if (length < bytes || reserved < length) throw std::bad_alloc();
    // Mapped a huge page longer, so that the room can begin on a huge-page
    // boundary; what lies outside the room and its guards is given back.
    void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t begin = (base + page + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t guardBefore = begin - page;
    const std::uintptr_t guardAfter = begin + length;
    if (guardBefore > base) munmap(mapped, guardBefore - base);
    if (base + reserved > guardAfter + page)
        munmap(reinterpret_cast<void*>(guardAfter + page), base + reserved - guardAfter - page);
    mprotect(reinterpret_cast<void*>(guardBefore), page, PROT_NONE);
    mprotect(reinterpret_cast<void*>(guardAfter), page, PROT_NONE);
    // Only advice: without huge pages the room is served in small ones.
    madvise(reinterpret_cast<void*>(begin), length, MADV_HUGEPAGE);
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(begin) + bytes, length - bytes);
    return reinterpret_cast<void*>(begin);
}

void Unmap(void* room, std::size_t bytes) noexcept {
    const std::size_t page = PageSize();
    const std::size_t length = MappedLength(bytes);
    ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(room) + bytes, length - bytes);
    munmap(static_cast<char*>(room) - page, length + 2 * page);
}

#else

void* Map(std::size_t bytes) { return ::operator new(bytes); }

void Unmap(void* room, std::size_t /*bytes*/) noexcept { ::operator delete(room); }

#endif

}  // namespace cell_memory
