#pragma once

#include <memory>

#include "platform/fb/FbParams.h"

namespace fb {

class Attachment;
namespace detail {
class TransactionCore;
}

// A transaction of an attachment with its own parameter block. Statements
// start it on demand. When the attachment disconnects, an active transaction
// is committed; one destroyed while active is rolled back.
class Transaction {
  public:
    explicit Transaction(Attachment& db, TransactionOptions options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Takes effect at the next start.
    void SetOptions(const TransactionOptions& options);
    const TransactionOptions& Options() const;

    void Start();
    bool Active() const;
    void Commit();
    void CommitRetaining();
    void Rollback();

  private:
    friend class Attachment;
    friend class Statement;
    explicit Transaction(std::shared_ptr<detail::TransactionCore> core);

    std::shared_ptr<detail::TransactionCore> core_;
    bool owned_ = true;  // false for an attachment's default transaction
};

}  // namespace fb
