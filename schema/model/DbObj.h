#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbEnums.h"
#include "schema/model/Object.h"

namespace dbc {

class TObjs;
class TDependObj;
class TStatementSink;
class TIBServerOptions;
struct TGrantFields;

// The kinds a constraint object takes, by its constraint type.
constexpr bool IsConstraintKind(TDbObject kind) {
    return kind >= TDbObject::dboConstraint && kind <= TDbObject::dboCtrDefault;
}

// One owned list of dependency links, in the order they were recorded. A
// link's key is its ObjName; duplicates are allowed.
using TDependList = std::vector<std::unique_ptr<TDependObj>>;

// The texts few objects have, kept apart: a large schema holds tens of
// thousands of fields and grants, and these were empty in nearly all of them.
struct TObjRareTexts {
    std::string Description;
    std::string CompareText;  // the body text a comparison prepared
    std::string SchemaName;
    std::string FallbackName;  // the server's name of an unnamed object
    std::string OwnerName;
};

// Base of every schema object. Holds what all kinds share and the create and
// drop recursion through which the compare passes turn objects into change
// statements. Kinds override the virtual operations and the kind hooks below;
// the recursion reads a kind only through them.
class TDbObj : public TObject {
  public:
    explicit TDbObj(TObjs* objs);
    ~TDbObj() override;
    TDbObj(const TDbObj&) = delete;
    TDbObj& operator=(const TDbObj&) = delete;

    std::string ClassName() const override { return "TDbObj"; }

    // Members, in declared order.
    TDbObj* Counterpart = nullptr;  // not owned
    TObjs* Objs = nullptr;          // owning container, not owned
    bool ExistsFlag = true;
    TDependList UseIn;  // links to the objects that use this one
    TDependList UseOf;  // links to the objects this one uses
    std::string Source;
    std::string ObjName;
    int ObjIDValue = -1;
    TDbObject ObjType = TDbObject::dboUnknown;
    bool QuotedIdentifierOn = false;
    bool AnsiNullsOn = false;

    // Accessors.
    const std::string& GetObjName() const { return ObjName; }
    void SetObjName(const std::string& value);
    // The rare texts; an empty one makes no record.
    const std::string& GetDescription() const { return Rare().Description; }
    void SetDescription(std::string value);
    const std::string& GetCompareText() const { return Rare().CompareText; }
    void SetCompareText(std::string value);
    const std::string& GetSchemaName() const { return Rare().SchemaName; }
    // Upper case where the server folds unquoted names (MSSQL).
    void SetSchemaName(const std::string& value);
    void SetSchemaNameAsIs(std::string value);
    const std::string& GetFallbackName() const { return Rare().FallbackName; }
    void SetFallbackName(std::string value);
    const std::string& GetOwnerName() const { return Rare().OwnerName; }
    void SetOwnerName(std::string value);
    void SetSource(const std::string& value) { Source = value; }
    // Makes the comparison text and the body text once before a comparison
    // (views, procedures and triggers). The body text is the comparison text
    // until the comparison changes that: one copy of each body, not two.
    void PrepareCompareText();
    void SetCounterpart(TDbObj* value) { Counterpart = value; }
    TDbObject GetObjType() const { return ObjType; }
    void SetObjType(TDbObject value) { ObjType = value; }
    TDatabaseType GetDatabaseType() const;   // dbAbstract without a container
    TCmpObjSetType GetCompareSet() const;    // all members without a container
    TStatementSink* GetExecutor() const;     // nullptr without container or executor
    TIBServerOptions* GetIBOptions() const;  // nullptr without a container

    // The virtual operations, in slot order.
    virtual bool Exists() const { return ExistsFlag; }
    virtual void SetExists(bool value);
    virtual std::string DisplayName() const;
    virtual int ObjID() const { return ObjIDValue; }
    virtual std::string KeyName() const;
    virtual std::string CreateSQL() const { return {}; }
    virtual std::string CompareSQL() const;
    virtual void CreateInTarget();
    virtual void DropFromTarget();
    virtual void DropDependents();
    virtual void AfterDrop() { SetExists(false); }
    virtual void CreateDependencies();
    virtual void AfterCreate() { SetExists(true); }
    virtual std::string CreateStatement();
    virtual std::string DropStatement() const;
    virtual std::string AlterStatement() const { return "/* Alter <...> */"; }
    virtual std::string BodyText() const;
    virtual std::string CommentText(const std::string& text) const;
    virtual std::string QuoteName(const std::string& name) const;
    virtual std::string DescriptionStatement() const;

    // Kind hooks: the base answers for an object of no particular kind.
    // Which container list holds objects of this class (AddObject).
    enum class TKindList {
        None = -1,
        Schemas,
        Domains,
        UDFs,
        Triggers,
        Procedures,
        Tables,
        Exceptions,
        Generators,
        Indices,
        Views,
        Roles,
        Grants,
        Constraints,
        Rules,
        Defaults,
        Packages,
        Publications,
        Operators,
        OperatorClasses,
        Conversions,
        Events,
        Collations,
    };
    virtual TKindList KindList() const { return TKindList::None; }
    // Name of the owning table (or view, routine) of a field, parameter,
    // index, trigger or constraint.
    virtual std::string OwnerTableName() const { return {}; }
    // The owning table, view, routine, external function or domain object.
    virtual TDbObj* OwnerObj() const { return nullptr; }
    // The parts of a table (fields), a view (columns) or a routine (inputs,
    // then outputs), in their order.
    virtual std::vector<TDbObj*> Parts() const { return {}; }
    // A part by name (for a routine inputs first).
    virtual TDbObj* FindPart(const std::string& name) const;
    // Tables: leave computed fields out of the create while set.
    virtual bool GetSkipComputedFields() const { return false; }
    virtual void SetSkipComputedFields(bool) {}
    // Routines and triggers: the empty body and the texts built with it.
    virtual std::string EmptyBodyText() const { return {}; }
    virtual std::string EmptyCreateSQL() const { return {}; }
    virtual std::string EmptyBodyCreateSQL() const { return {}; }
    virtual void EmptyBody(bool /*addStatement*/) {}
    virtual void SetBodyEmptied(bool) {}
    virtual bool GetReturnsTable() const { return false; }
    // Routines: a function rather than a procedure.
    virtual bool IsFunctionRoutine() const { return false; }
    // Indices: the statement that makes a created index inactive, as the
    // stored one is; empty for an active one.
    virtual std::string InactiveStatement() const { return {}; }
    // Triggers: remember Source as the body the create statement carried.
    virtual void NoteCreatedSource() {}
    // Roles: 0 role, 1 login, 2 user.
    virtual int GetRoleKind() const { return 0; }
    // Grants: the facts AddGrant merges on; nullptr for other kinds.
    virtual TGrantFields* GrantFields() { return nullptr; }
    // Texts of other servers' forms: a column's type (MySQL), a routine's
    // argument list (PostgreSQL), an Oracle package's head and body.
    virtual std::string TypeText() const { return {}; }
    virtual std::string ArgumentListText() const { return {}; }
    virtual std::string PackageHeadSQL() const { return {}; }
    virtual std::string PackageBodySQL() const { return {}; }
    // PostgreSQL domains: true for a base type (written with CREATE TYPE),
    // whose owner then changes with ALTER TYPE instead of ALTER DOMAIN.
    virtual bool IsPGBaseType() const { return false; }

    // Non-virtual helpers.
    std::string NamePrefix() const;
    std::string NameWithoutPrefix() const;
    std::string NameInCounterpart() const;
    std::string QuotedFullName() const;
    bool HasMissingDependency() const;
    TUpdateDescriptionType DescriptionMode() const;
    bool IsComputedField() const { return ObjType == TDbObject::dboField && !Source.empty(); }

  protected:
    // Marks the object while its create or drop recursion runs, so that
    // objects that use each other do not recurse without end. False when the
    // object is already in progress: the caller then does nothing.
    class TRecursionGuard {
      public:
        TRecursionGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
        ~TRecursionGuard() {
            if (entered_)
                flag_ = false;
        }
        explicit operator bool() const { return entered_; }

      private:
        bool& flag_;
        bool entered_;
    };
    bool Creating = false;
    bool Dropping = false;

    void AddDescriptionOf(TDbObj* obj) const;

  private:
    bool bodyIsCompareText_ = false;            // beside the flags above: no padding of its own
    std::unique_ptr<std::string> preparedSql_;  // only once the comparison text changed
    std::unique_ptr<TObjRareTexts> rare_;

    const TObjRareTexts& Rare() const;
    void SetRareText(std::string TObjRareTexts::*text, std::string value);

    void UnlinkEverywhere();
};

}  // namespace dbc
