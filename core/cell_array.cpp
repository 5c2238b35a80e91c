#include "core/cell_array.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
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

// The leak checker scans the heap, stacks and globals for pointers, not
// memory mapped on its own: a text column's strings would read as leaked
// while their array still holds them. The mapped rooms are scanned too.
#if defined(__SANITIZE_ADDRESS__)
#define LUMO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define LUMO_LEAK_CHECKED 1
#endif
#endif

void ScanForPointers(const void* room, std::size_t length) noexcept {
#if defined(LUMO_LEAK_CHECKED)
    __lsan_register_root_region(room, length);
#else
    (void)room;
    (void)length;
#endif
}

void StopScanning(const void* room, std::size_t length) noexcept {
#if defined(LUMO_LEAK_CHECKED)
    __lsan_unregister_root_region(room, length);
#else
    (void)room;
    (void)length;
#endif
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
    ScanForPointers(reinterpret_cast<void*>(begin), length);
    return reinterpret_cast<void*>(begin);
}

void Unmap(void* room, std::size_t bytes) noexcept {
    const std::size_t page = PageSize();
    const std::size_t length = MappedLength(bytes);
    StopScanning(room, length);
    ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(room) + bytes, length - bytes);
    munmap(static_cast<char*>(room) - page, length + 2 * page);
}

namespace {

// A shared span holds several huge pages, so that an array of almost
// kMappedBytes still fits one whole.
constexpr std::size_t kSpanBytes = 4 * kMappedBytes;
constexpr std::size_t kLine = 64;

// Each array's room begins on a cache line and ends at least a line before
// the next array's, so that running off its end meets no other array (the
// address sanitizer reports it).
std::size_t RoomOf(std::size_t bytes) { return (bytes + 2 * kLine - 1) / kLine * kLine; }

struct Span {
    char* base;
    std::size_t used;   // bytes cut from the front so far
    std::size_t taken;  // arrays cut and not given back
};

struct SharedSpans {
    std::mutex lock;
    std::vector<Span> spans;
    // Whether arrays are cut from the last span of `spans`.
    bool cutting = false;
};

SharedSpans& Spans() {
    // Never destroyed: columns kept for later tables may outlive the
    // static objects.
    static SharedSpans* const spans = new SharedSpans();
    return *spans;
}

void UnmapSpan(char* base) noexcept {
    ASAN_UNPOISON_MEMORY_REGION(base, kSpanBytes);
    Unmap(base, kSpanBytes);
}

}  // namespace

void* TakeShared(std::size_t bytes) {
    const std::size_t room = RoomOf(bytes);
    if (bytes < kSharedBytes || room > kSpanBytes) throw std::bad_alloc();
    SharedSpans& shared = Spans();
    std::lock_guard<std::mutex> lock(shared.lock);
    if (!shared.cutting || shared.spans.back().used + room > kSpanBytes) {
        // The span cut so far stays until its last array is given back.
        shared.spans.reserve(shared.spans.size() + 1);
        char* const base = static_cast<char*>(Map(kSpanBytes));
        ASAN_POISON_MEMORY_REGION(base, kSpanBytes);
        shared.spans.push_back(Span{base, 0, 0});
        shared.cutting = true;
    }
    Span& span = shared.spans.back();
    char* const array = span.base + span.used;
    span.used += room;
    ++span.taken;
    ASAN_UNPOISON_MEMORY_REGION(array, bytes);
    return array;
}

void GiveShared(void* room, std::size_t bytes) noexcept {
    char* const array = static_cast<char*>(room);
    SharedSpans& shared = Spans();
    std::lock_guard<std::mutex> lock(shared.lock);
    for (std::size_t i = 0; i < shared.spans.size(); ++i) {
        Span& span = shared.spans[i];
        if (array < span.base || array >= span.base + kSpanBytes) continue;
        ASAN_POISON_MEMORY_REGION(array, bytes);
        if (--span.taken != 0) return;
        // A new array takes a new span after this one.
        if (i + 1 == shared.spans.size()) shared.cutting = false;
        UnmapSpan(span.base);
        shared.spans.erase(shared.spans.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

std::size_t SharedSpanCount() {
    SharedSpans& shared = Spans();
    std::lock_guard<std::mutex> lock(shared.lock);
    return shared.spans.size();
}

#else

void* Map(std::size_t bytes) { return ::operator new(bytes); }

void Unmap(void* room, std::size_t /*bytes*/) noexcept { ::operator delete(room); }

void* TakeShared(std::size_t bytes) { return ::operator new(bytes); }

void GiveShared(void* room, std::size_t /*bytes*/) noexcept { ::operator delete(room); }

std::size_t SharedSpanCount() { return 0; }

#endif

}  // namespace cell_memory
