#include "tests/support/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
// Out of line so that a debugger can stop on exactly the counted allocations (break on it).
[[gnu::noinline]] void CountedAllocation() {
    ++t_allocations;
    asm volatile("");
}
}  // namespace

// Every plain and nothrow form is replaced, so memory from any of them comes back through the matching
// free. g++ takes free() behind operator delete for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_counting) CountedAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace slipway::test {

AllocationWindow::AllocationWindow() {
    t_allocations = 0;
    t_counting = true;
}
AllocationWindow::~AllocationWindow() {
    Close();
}
long AllocationWindow::Count() const {
    return t_allocations;
}
void AllocationWindow::Close() {
    t_counting = false;
}

}  // namespace slipway::test
