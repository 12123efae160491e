#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A schema of the servers that have them (Oracle, MSSQL, PostgreSQL, DB2).
// Its owner is OwnerName; an MSSQL schema named like its FallbackName is the
// server's own and is neither created nor dropped.
class TSchData : public TDbObj {
  public:
    explicit TSchData(TObjs* objs);
    std::string ClassName() const override { return "TSchData"; }

    std::string CreateSQL() const override;
    std::string DropStatement() const override;
    TKindList KindList() const override { return TKindList::Schemas; }

    // PostgreSQL's "public" and the MSSQL schema named like its fallback
    // are the server's own: the passes leave them alone.
    bool IsServerSchema() const;
};

// CreateSchemas, AlterSchemas and DropSchemas.
void RegisterSchemaPasses(TPassRegistry& registry);

}  // namespace dbc
