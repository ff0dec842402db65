#pragma once
// MainThreadQueue: callbacks posted from any thread (service answers, worker results) and run on the
// main thread at the start of the next frame by the ServicesSystem.
#include <functional>
#include <mutex>
#include <vector>

namespace slipway {

class MainThreadQueue {
public:
    static void Post(std::function<void()> fn);
    // Runs everything posted so far (and only that); returns how many ran.
    static size_t RunPending();

private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Pending();
};

}  // namespace slipway
