/*
 * Writes PNG files on several threads while the caller goes on producing pictures. add() puts jobs
 * into a bounded queue, the writers take them out, and finish() waits until nothing is queued or
 * being written. One mutex guards the shared state, and one condition variable serves callers and
 * writers alike, hence notify_all. The first failure is kept and returned by later calls.
 */
#include "png_queue.h"
#include <objbase.h>

namespace txhost {

PngQueue::PngQueue(Imaging& imaging, int writers) : imaging_(imaging), capacity_((size_t)writers * 2) {
    for (int i = 0; i < writers; ++i) writers_.emplace_back([this] { write(); });
}

PngQueue::~PngQueue() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Writers leave only when the queue is empty, so destruction still writes the jobs left in
        // it.
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : writers_) t.join();
}

// Reads shared state, so the caller must hold lock_.
bool PngQueue::failed(std::string& error) {
    if (failure_.empty()) return false;
    error = failure_;
    return true;
}

bool PngQueue::add(const std::string& path, const Picture& picture, std::string& error) {
    std::unique_lock<std::mutex> hold(lock_);
    // Blocks while the queue is full, which bounds the pictures in memory; a failure also wakes
    // it.
    changed_.wait(hold, [&] { return jobs_.size() < capacity_ || !failure_.empty(); });
    if (failed(error)) return false;
    jobs_.push_back(Job{path, picture});
    hold.unlock();
    changed_.notify_all();
    return true;
}

bool PngQueue::finish(std::string& error) {
    std::unique_lock<std::mutex> hold(lock_);
    // busy_ counts jobs taken off the queue but not yet written; an empty queue alone would not
    // mean the files are done.
    changed_.wait(hold, [&] { return (jobs_.empty() && busy_ == 0) || !failure_.empty(); });
    return !failed(error);
}

void PngQueue::write() {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return !jobs_.empty() || closing_; });
        if (jobs_.empty()) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        // The lock is released during the slow write so that other writers and add() can go on.
        hold.unlock();
        changed_.notify_all();   // room in the queue
        std::string error;
        const bool ok = imaging_.writePng(job.path, job.picture, error);
        hold.lock();
        --busy_;
        if (!ok && failure_.empty()) failure_ = error;
        changed_.notify_all();
    }
    hold.unlock();
    if (com) CoUninitialize();
}

int PngWriterCount() {
    DWORD_PTR process = 0, system = 0;
    int n = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process; process &= process - 1) ++n;
    return n < 1 ? 1 : n > 8 ? 8 : n;
}

}  // namespace txhost
