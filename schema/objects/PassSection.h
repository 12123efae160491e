#pragma once

#include <string>

#include "schema/model/CommentPayload.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"

namespace dbc {

// Whether the comparison writes descriptions.
inline bool Describes(TCompareContext& comparer) {
    return comparer.CompareObjects().Contains(TCmpObjType::coDescription);
}

// The header comment a pass writes before its first statement, and the
// empty comment line that closes a pass that wrote anything.
class TPassSection {
  public:
    TPassSection(TCompareContext& comparer, std::string header)
        : comparer_(comparer), header_(std::move(header)) {}

    // Writes the header unless it is written already.
    void Begin() {
        if (started_)
            return;
        started_ = true;
        if (!header_.empty())
            comparer_.SQLExec()->AddComment(header_);
    }
    // The closing empty comment, when the header was written.
    void End() {
        if (started_ && !header_.empty())
            comparer_.SQLExec()->AddComment(CRLF);
    }
    bool Started() const { return started_; }

  private:
    TCompareContext& comparer_;
    std::string header_;
    bool started_ = false;
};

// A refused or unsafe change: a WARNING comment in the script and a warning
// in the comparer's messages.
inline void AddWarning(TCompareContext& comparer, const std::string& text) {
    comparer.SQLExec()->AddComment("/* WARNING: " + CommentPayload(text) + " */");
    comparer.DoWarning(text);
}

}  // namespace dbc
