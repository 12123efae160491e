#pragma once

// Inside the layer only: the state shared by an attachment and the
// transactions and statements that live on it. Children hold the core through
// a shared pointer, so an attachment may go before them: they then report
// "not connected" instead of touching a freed handle.

#include <memory>
#include <vector>

#include "platform/fb/FbMaster.h"
#include "platform/fb/FbParams.h"

namespace fb::detail {

struct Core;

// Something that holds handles of an attachment and must let go of them
// before the attachment detaches.
class Child {
  public:
    explicit Child(std::shared_ptr<Core> core);
    virtual ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    Core& core() const { return *core_; }
    const std::shared_ptr<Core>& shared_core() const { return core_; }
    virtual void Drop() noexcept = 0;

  private:
    std::shared_ptr<Core> core_;
};

class TransactionCore : public Child {
  public:
    TransactionCore(std::shared_ptr<Core> core, TransactionOptions options)
        : Child(std::move(core)), options(options) {}
    ~TransactionCore() override;

    bool Active() const { return static_cast<bool>(handle); }
    void Start();
    void StartIfNeeded() {
        if (!Active())
            Start();
    }
    void Commit();
    void CommitRetaining();
    void Rollback();
    Firebird::ITransaction* Handle() const;
    void Drop() noexcept override { handle.reset(); }

    TransactionOptions options;
    Ref<Firebird::ITransaction> handle;
};

struct Core {
    Firebird::IAttachment* Handle() const;  // raises when not connected

    Ref<Firebird::IAttachment> handle;
    int dialect = 3;
    std::vector<Child*> children;  // statements and transactions, in creation order
};

}  // namespace fb::detail
