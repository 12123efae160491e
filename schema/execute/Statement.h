#pragma once

#include <string>
#include <vector>

#include "schema/model/DbEnums.h"

namespace dbc {

class TCustomSQLExec;

// One statement of a change script.
class TStatement {
  public:
    explicit TStatement(TCustomSQLExec* owner) : Owner(owner) {}
    virtual ~TStatement() = default;

    TCustomSQLExec* Owner;  // not owned
    std::vector<std::string> SQL;
    TStatType StatType = TStatType::stStatement;
    int FirstLine = 0;
    int LineCount = 0;
    bool Done = false;
    TDbObject ObjKind = TDbObject::dboUnknown;
    TDbOperation Operation = TDbOperation::odbUnknown;
    std::string ObjName;
    std::string ParentName;
    std::string Description;
    std::string ErrorText;
    std::string Terminator;
};

// The one-line caption of a statement for log lines: built from its names and
// operation; a statement without a name shows its first line, where a
// password reads PASSWORD '*****'.
std::string StatementCaption(const TStatement& st);

// The statement's lines joined by CR LF.
std::string StatementText(const TStatement& st);

// A CONNECT or CREATE DATABASE statement, whose text carries a login.
bool IsLoginStatement(const TStatement& st);

// Splits a text into lines at CR LF, CR or LF; a final line break adds no
// empty line, a text that is only a line break gives one empty line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace dbc
