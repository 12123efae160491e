#pragma once

#include <string>

namespace updater {

// The update handlers let window messages through while they work, so a
// second click can arrive during a run; it is ignored while one is going on.
class TUpdateRun {
  public:
    TUpdateRun() : started_(!active_) { active_ = true; }
    ~TUpdateRun() {
        if (started_)
            active_ = false;
    }
    TUpdateRun(const TUpdateRun&) = delete;
    TUpdateRun& operator=(const TUpdateRun&) = delete;

    // False when another run was already going on.
    bool Started() const { return started_; }

  private:
    bool started_;
    static inline bool active_ = false;
};

// Waits `ms` milliseconds, letting window messages through meanwhile.
void WaitPumping(int ms);

// Deletes a file when it can; a missing or locked file is no error here.
void DeleteQuietly(const std::string& path);

}  // namespace updater
