#pragma once
// Counts the heap allocations this thread makes while a window is open, for the tests that hold a steady
// frame to allocating nothing. A test binary gets the counting operator new by compiling
// AllocationCounter.cpp into it (tests/CMakeLists.txt). Threads of the GL driver or the audio mixer are
// not counted: only what the frame loop itself asks for.
namespace slipway::test {

class AllocationWindow {
public:
    AllocationWindow();   // opens: counting starts at zero
    ~AllocationWindow();  // closes
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    long Count() const;
    void Close();
};

}  // namespace slipway::test
