#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// A trigger: of a table or view, of the database (connect, transaction
// events) or of DDL statements. Its text is compared whole between master
// and target; a trigger whose body must not run while the objects it uses
// change is given an empty body first and its full body later.
class TTrgData : public TDbObj {
  public:
    explicit TTrgData(TObjs* objs);
    ~TTrgData() override;
    std::string ClassName() const override { return "TTrgData"; }

    // Fields, in declared order.
    std::string TableName;       // "DATABASE" for a database trigger
    TDbObj* TableObj = nullptr;  // not owned
    bool BodyEmptied = false;
    std::string ReadSource;
    std::string CreatedSource;
    bool Active = true;
    std::uint8_t TriggerTime = 0;    // 1 BEFORE, 2 AFTER, 4 FOR, 5 INSTEAD OF
    std::uint8_t TriggerEvents = 0;  // bits 2 INSERT, 4 UPDATE, 8 DELETE
    int Position = 0;
    // RDB$TRIGGER_TYPE. Firebird 3 keeps it as BIGINT: DDL triggers set bits
    // far above 32.
    std::int64_t TriggerType = 0;
    std::vector<std::unique_ptr<TDbObj>> UpdateColumns;  // other servers
    std::string NewAlias, OldAlias, RemoteAlias, NewTableAlias, OldTableAlias, ParentAlias;
    std::string WhenCondition;
    bool ForEachRow = false;
    bool ForEachStatement = false;
    std::string TriggerMode;
    std::uint8_t TransactSqlForm = 0;
    bool WithAppend = false;
    bool NotForReplication = false;
    std::string DatabaseEvent;

    void SetTableName(const std::string& name);
    // The error text when the trigger type is none this library can write,
    // empty otherwise.
    std::string TypeError() const;

    // The virtual operations it overrides.
    std::string CreateSQL() const override;
    void DropDependents() override;
    std::string DropStatement() const override;
    std::string AlterStatement() const override;
    std::string BodyText() const override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::Triggers; }
    std::string OwnerTableName() const override { return TableName; }
    TDbObj* OwnerObj() const override { return TableObj; }
    std::string EmptyBodyText() const override;
    std::string EmptyBodyCreateSQL() const override;
    void EmptyBody(bool addStatement) override;
    void SetBodyEmptied(bool value) override;
    void NoteCreatedSource() override { CreatedSource = Source; }

    // The server stores bodies trimmed while the empty body begins with a
    // blank: the empty body is recognised without regard to outer blanks.
    bool HasEmptyBody() const;

  private:
    std::string Header() const;
    std::string CreateSQLWithBody(const std::string& body) const;

    // The servers other than InterBase/Firebird write their own headers.
    bool WritesOwnTexts() const;
    std::string OtherCreateSQL(const std::string& body) const;
    // MSSQL and ASE: `verb` ("CREATE " or "ALTER "), the header and the body.
    std::string MSSQLText(const std::string& verb, const std::string& body) const;
    std::string OracleText(const std::string& body) const;
    std::string ASAText(const std::string& body) const;
    std::string MySQLText(const std::string& body) const;
    std::string PGText(const std::string& body) const;
    std::string DB2Text(const std::string& body) const;
    // The quoted UPDATE OF columns joined by `separator`.
    std::string UpdateColumnList(const std::string& separator) const;
};

// The type words of a Firebird trigger type code, as the CREATE TRIGGER
// header writes them after ACTIVE/INACTIVE: "BEFORE INSERT OR UPDATE",
// "AFTER CREATE TABLE OR DROP TABLE", "BEFORE ANY DDL STATEMENT". Database
// triggers (8192 to 8196) give "ON CONNECT" and so on. A code it does not know
// gives an empty text and sets `known` to false.
std::string TriggerTypeWords(std::int64_t type, bool& known);

// The bit of a DDL event ("CREATE TABLE", "ALTER PACKAGE BODY") in the type
// of a DDL trigger; 0 for words that name no event.
int DdlEventBit(const std::string& words);
// The type of a BEFORE ANY DDL STATEMENT trigger (AFTER adds 1).
std::int64_t AnyDdlStatementType();

// Firebird's trigger type classes (bits 13 and 14 of the type).
constexpr std::int64_t TriggerClassMask = std::int64_t(3) << 13;
constexpr std::int64_t TriggerClassDatabase = std::int64_t(1) << 13;
constexpr std::int64_t TriggerClassDDL = std::int64_t(2) << 13;

// The compare passes, in the order the comparer calls them.
void EmptyTriggersBeforeDrop(TCompareContext& comparer);
void DropTriggers(TCompareContext& comparer);
void CreateTriggers(TCompareContext& comparer);
void AlterTriggers(TCompareContext& comparer);
void RegisterTriggerPasses(TPassRegistry& registry);

}  // namespace dbc
