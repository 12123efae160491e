#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dbc {

// The statement lines of a query. Every change fires OnChange, so that the
// query can rebuild its parameters from the new text.
class TSQLStrings {
  public:
    void Add(const std::string& line) {
        lines_.push_back(line);
        Changed();
    }
    void Clear() {
        lines_.clear();
        Changed();
    }
    // Replaces the lines by those of `text` (broken at CR LF, LF or CR).
    void SetText(const std::string& text);
    // The lines joined by CR LF.
    std::string Text() const;

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& Lines() const { return lines_; }

    std::function<void()> OnChange;

  private:
    void Changed() {
        if (OnChange)
            OnChange();
    }
    std::vector<std::string> lines_;
};

}  // namespace dbc
