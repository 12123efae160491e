#pragma once

#include <string>

#include "schema/model/DbObj.h"
#include "schema/model/GrantFields.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// Privilege flags of a grant by bit number (TGrantFields::Privileges).
// InterBase/Firebird use INSERT to REFERENCES.
namespace privilege {
constexpr std::size_t All = 0;
constexpr std::size_t Insert = 1;
constexpr std::size_t Update = 2;
constexpr std::size_t Delete = 3;
constexpr std::size_t Select = 4;
constexpr std::size_t Execute = 5;
constexpr std::size_t References = 6;
constexpr std::size_t Connect = 7;
constexpr std::size_t CreateDatabase = 25;
constexpr std::size_t TruncateTable = 31;
constexpr std::size_t UpdateStatistics = 32;
constexpr std::size_t DeleteStatistics = 33;
// USAGE on a generator or exception (Firebird 3); a bit the other servers
// leave unused.
constexpr std::size_t Usage = 43;
// Firebird 3's DDL privileges on a kind of object (CREATE TABLE, ALTER ANY
// PROCEDURE, ...): the grant's object is the server's name of the kind,
// SQL$TABLES and so on.
constexpr std::size_t Create = 44;
constexpr std::size_t AlterAny = 45;
constexpr std::size_t DropAny = 46;
}  // namespace privilege

// The server's name of a kind of object for DDL privileges (SQL$TABLES) and
// back; empty when the word or name is none.
std::string DdlObjectName(const std::string& word);
std::string DdlObjectWord(const std::string& name);

// One grant of privileges, or of a role, to a grantee. Grants have no name:
// a grant is known by its own text, so a changed grant is one grant to revoke
// and another to add.
class TGntData : public TDbObj, public TGrantFields {
  public:
    explicit TGntData(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboGrant; }
    std::string ClassName() const override { return "TGntData"; }

    // Fields besides those of TGrantFields (Privileges, Grantee, GranteeKind,
    // ObjectName, ObjectKind, GrantOption, Columns).
    std::string GrantText;  // a whole grant written unchanged (other servers)
    TCmpObjType GrantCategory = TCmpObjType::coGrant;

    std::string KeyName() const override;
    std::string CreateSQL() const override;
    // The REVOKE that removes the whole grant.
    std::string DropStatement() const override;
    // The REVOKE that removes only the grant or admin option.
    std::string RevokeOptionSQL() const;
    // The key the grant has once its option is dropped.
    std::string KeyWithoutOption() const;

    TKindList KindList() const override { return TKindList::Grants; }
    TGrantFields* GrantFields() override { return this; }

    bool IsRoleGrant() const { return ObjectKind == TDbObject::dboRole; }
    bool IsDdlGrant() const {
        return Privileges.test(privilege::Create) || Privileges.test(privilege::AlterAny) ||
               Privileges.test(privilege::DropAny);
    }
    // The five table privileges INSERT, UPDATE, DELETE, SELECT, REFERENCES.
    bool HasTablePrivilegeSet() const;

  private:
    std::string GrantSQL(bool quoted, bool withOption) const;
    // The GRANT texts of Oracle, and of MSSQL and ASE.
    std::string OracleGrantSQL(bool quoted, bool withOption) const;
    std::string MSSQLGrantSQL(bool quoted, bool withOption) const;
    std::string RevokeSQL(bool optionOnly) const;
    // Oracle's system privileges, for the REVOKE of a grant without object.
    std::string OracleSystemPrivilegeText() const;
    // " (A, B)" for a column grant, else empty.
    std::string ColumnListText(bool quoted) const;
    std::string Quote(const std::string& name, bool quoted) const {
        return quoted ? QuoteName(name) : name;
    }
};

// The compare passes.
void RevokeGrants(TCompareContext& comparer);
void CreateGrants(TCompareContext& comparer);
void RegisterGrantPasses(TPassRegistry& registry);

}  // namespace dbc
