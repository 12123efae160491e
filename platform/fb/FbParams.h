#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fb {

// The parameter list of an attachment, as name=value pairs in the order they
// were set. Names are matched without regard to case; the ones understood are
// user_name, password, lc_ctype and sql_role_name.
class DatabaseParams {
  public:
    struct Entry {
        std::string name;
        std::string value;
    };

    void Set(const std::string& name, const std::string& value);
    std::optional<std::string> Get(const std::string& name) const;
    void Remove(const std::string& name);
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// What a transaction parameter block says.
struct TransactionOptions {
    enum class Isolation { Concurrency, Consistency, ReadCommitted };
    Isolation isolation = Isolation::Concurrency;
    bool recordVersion = true;  // read committed only: see the last committed version
    bool wait = true;           // wait for a lock instead of failing at once
    bool readOnly = false;
};

}  // namespace fb
