#pragma once

#include <string>

#include "schema/model/DbObj.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"

namespace dbc {

// The header comment the default and rule passes write before their first
// statement, wrapped by that object's CommentText, and the comment of one
// line break that closes a pass that wrote anything.
class TKindPassComment {
  public:
    TKindPassComment(TCompareContext& comparer, const char* header)
        : comparer_(comparer), header_(header) {}
    TKindPassComment(const TKindPassComment&) = delete;
    TKindPassComment& operator=(const TKindPassComment&) = delete;
    void Before(const TDbObj& obj) {
        if (started_)
            return;
        started_ = true;
        comparer_.SQLExec()->AddComment(obj.CommentText(header_));
    }

    void End() {
        if (started_)
            comparer_.SQLExec()->AddComment(CRLF);
    }

  private:
    TCompareContext& comparer_;
    const char* header_;
    bool started_ = false;
};

class TObjList;

// The pattern of the operator and operator-class passes: create each master
// object without counterpart that does not exist; drop and create again
// each matched object whose CREATE text differs from its counterpart's; drop
// each target object without counterpart that exists.
void CreateMatchedKind(TObjList& master);
void AlterMatchedKind(TObjList& master);
void DropMatchedKind(TObjList& target);
// Registers the three as "Create" + plural, "Alter" + plural and "Drop" +
// plural over the kind list given by its index.
void RegisterMatchedKindPasses(TPassRegistry& registry, const std::string& plural,
                               TDbObj::TKindList kind);

// A name in MSSQL brackets, an inner "]" doubled. A name that cannot be
// written goes through the object's quoting, which reports it.
std::string BracketName(const TDbObj& obj, const std::string& name);

// "schema.name" with each part quoted by the object's rule, or the quoted
// name alone when the schema is empty.
std::string QuotedQualifiedName(const TDbObj& obj, const std::string& schema,
                                const std::string& name);

}  // namespace dbc
