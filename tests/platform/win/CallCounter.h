#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pagebell {

// Counts the calls of a callback made on any thread, and lets a test wait for them.
class CallCounter {
public:
    std::function<void()> Callback() {
        return [this] {
            const std::lock_guard<std::mutex> guard(mutex_);
            ++count_;
            called_.notify_all();
        };
    }

    // Until `count` calls have been made; false when they were not within the patience.
    bool WaitFor(int count, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return called_.wait_for(lock, patience, [this, count] { return count_ >= count; });
    }

    int Count() {
        const std::lock_guard<std::mutex> guard(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable called_;
    int count_ = 0;
};

} // namespace pagebell
