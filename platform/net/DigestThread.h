#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/SignatureDigest.h"

namespace net {

// Hashes a download on a thread of its own while the bytes arrive, so the
// signature check costs the transfer almost nothing: the transfer hands each
// piece over (a copy into a block of a small pool) and goes on. When every
// block waits for the hash, Feed waits too, so memory stays bounded.
class DigestThread {
  public:
    explicit DigestThread(std::string_view name);
    ~DigestThread();
    DigestThread(const DigestThread&) = delete;
    DigestThread& operator=(const DigestThread&) = delete;

    void Feed(const char* data, std::size_t size);
    // Hashes what is left and returns the digest; call once. Raises NetError
    // when the hash failed.
    Digest Finish();

  private:
    using Block = std::vector<char>;
    void Run();
    void Hand(Block block);  // queues a filled block
    Block TakeFree();

    SignatureDigest digest_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> queue_;  // filled, waiting for the hash
    std::vector<Block> free_;  // hashed, ready to be filled again
    std::size_t blocks_ = 0;   // blocks made so far
    bool closing_ = false;
    bool failed_ = false;  // written by the thread, read after it ended
    Block current_;        // being filled by Feed; owned by the transfer
    std::thread thread_;
};

}  // namespace net
