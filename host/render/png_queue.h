// PNG files written on threads of their own while the next frames render:
// the encoder costs more than a frame's rendering, so a few writers take
// frames from a short queue (the caller waits only when it is full).  The
// first failure is reported by the next call.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "imaging/images.h"

namespace txhost {

class PngQueue {
public:
    // `writers` threads, each in the process's multithreaded apartment,
    // writing through `imaging` (its factory serves every thread).
    PngQueue(Imaging& imaging, int writers);
    ~PngQueue();   // finishes the queue; failures after the last call are lost
    PngQueue(const PngQueue&) = delete;
    PngQueue& operator=(const PngQueue&) = delete;

    // Queues a copy of `picture` for `path`; false with the first failure of
    // an earlier file.
    bool add(const std::string& path, const Picture& picture, std::string& error);
    // Waits until every queued file is written; false with the first failure.
    bool finish(std::string& error);

private:
    struct Job {
        std::string path;
        Picture picture;
    };
    void write();
    bool failed(std::string& error);

    Imaging& imaging_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    size_t capacity_;
    int busy_ = 0;
    bool closing_ = false;
    std::string failure_;
    std::vector<std::thread> writers_;
};

// Writers for a PNG queue: the processors the process may use, at most 8.
int PngWriterCount();

}  // namespace txhost
