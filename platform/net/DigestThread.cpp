/*
 * Computes a digest on a worker thread fed with blocks of 1 MiB. Feed fills current_ and Hand
 * queues it; Run hashes the blocks in order and puts them on free_, from which TakeFree supplies
 * the next one. mutex_ guards both lists and closing_, and changed_ signals in both directions.
 * Finish queues the remainder and joins the thread before it takes the digest.
 */
#include "platform/net/DigestThread.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/net/NetError.h"

namespace net {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr std::size_t kMaxBlocks = 16;

}  // namespace

DigestThread::DigestThread(std::string_view name) : digest_(name) {
    current_.reserve(kBlockSize);
    blocks_ = 1;
    thread_ = std::thread([this] { Run(); });
}

DigestThread::~DigestThread() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void DigestThread::Feed(const char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t n = std::min(size, kBlockSize - current_.size());
        current_.insert(current_.end(), data, data + n);
        data += n;
        size -= n;
        if (current_.size() == kBlockSize) {
            Hand(std::move(current_));
            current_ = TakeFree();
        }
    }
}

void DigestThread::Hand(Block block) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(block));
    }
    changed_.notify_all();
}

DigestThread::Block DigestThread::TakeFree() {
    std::unique_lock lock(mutex_);
    // Up to 16 blocks are made, about 16 MiB; after that the caller waits for a hashed one.
    if (free_.empty() && blocks_ < kMaxBlocks) {
        ++blocks_;
        lock.unlock();
        Block b;
        b.reserve(kBlockSize);
        return b;
    }
    changed_.wait(lock, [this] { return !free_.empty(); });
    Block b = std::move(free_.back());
    free_.pop_back();
    b.clear();
    return b;
}

void DigestThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        // An empty queue here means closing_ is set; blocks still queued are hashed first.
        if (queue_.empty())
            return;
        Block b = std::move(queue_.front());
        queue_.pop_front();
        // Hashing without the lock lets Feed queue blocks meanwhile.
        lock.unlock();
        try {
            digest_.Update(b.data(), b.size());
        } catch (const NetError&) {
            failed_ = true;
        }
        lock.lock();
        free_.push_back(std::move(b));
        changed_.notify_all();
    }
}

Digest DigestThread::Finish() {
    if (!current_.empty())
        Hand(std::move(current_));
    current_ = Block{};
    {
        std::lock_guard lock(mutex_);
        closing_ = true;  // the thread empties the queue before it ends
    }
    changed_.notify_all();
    thread_.join();
    // After the join nothing else touches failed_ or digest_, so neither needs the lock.
    if (failed_)
        throw NetError("the BLAKE2b-512 digest failed");
    return digest_.Final();
}

}  // namespace net
