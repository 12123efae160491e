/*
 * Gives the tests small concrete schema objects whose SQL is short enough to compare as whole
 * strings. They override the virtual hooks of TDbObj, so the creating, dropping and script code of
 * the base runs unchanged on them. Tables, views and procedures share a base that owns fields,
 * while the other kinds derive from TDbObj directly. Tests normally build them through AddTo,
 * which hands ownership to a container and returns a plain pointer for further setup.
 */
#pragma once

// Small object kinds for the tests of the object base: each plugs into the
// base through the kind hooks only, as the real kinds do.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/model/DependObj.h"
#include "schema/model/GrantFields.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"

namespace testkinds {

using namespace dbc;

// A column that belongs to a table or similar owner. The owner is a plain pointer and is not
// owned, so it must outlive the field; WithParts ensures this by holding its fields itself.
class Field : public TDbObj {
  public:
    Field(TObjs* objs, TDbObj* owner, std::string name, std::string type = "INTEGER")
        : TDbObj(objs), owner_(owner), type_(std::move(type)) {
        ObjType = TDbObject::dboField;
        ObjName = std::move(name);
    }
    std::string ClassName() const override { return "TFldData"; }
    std::string OwnerTableName() const override { return owner_ ? owner_->ObjName : ""; }
    TDbObj* OwnerObj() const override { return owner_; }
    // A source text turns the field into a computed one and replaces the type: F with source (A+B)
    // gives F COMPUTED BY (A+B), without a source F INTEGER.
    std::string CreateSQL() const override {
        return QuoteName(ObjName) + " " + (Source.empty() ? type_ : "COMPUTED BY " + Source);
    }
    // A field cannot be created alone, so its create statement alters the owning table. The same
    // CreateSQL text also serves inside CREATE TABLE.
    std::string CreateStatement() override {
        return "ALTER TABLE " + QuoteName(OwnerTableName()) + " ADD " + CreateSQL();
    }

  private:
    TDbObj* owner_;
    std::string type_;
};

// Owns its parts, as a table owns its fields.
class WithParts : public TDbObj {
  public:
    using TDbObj::TDbObj;
    // The returned pointer stays valid when more fields are added, because the vector moves the
    // unique_ptrs and not the fields.
    Field* AddField(const std::string& name, const std::string& type = "INTEGER") {
        parts_.push_back(std::make_unique<Field>(Objs, this, name, type));
        return parts_.back().get();
    }
    // Hands out plain pointers in the order of adding; ownership stays with parts_.
    std::vector<TDbObj*> Parts() const override {
        std::vector<TDbObj*> out;
        for (const auto& p : parts_)
            out.push_back(p.get());
        return out;
    }

  protected:
    std::vector<std::unique_ptr<Field>> parts_;
};

class Table : public WithParts {
  public:
    Table(TObjs* objs, const std::string& name) : WithParts(objs) {
        ObjType = TDbObject::dboTable;
        ObjName = name;
    }
    std::string ClassName() const override { return "TTblData"; }
    TKindList KindList() const override { return TKindList::Tables; }
    bool GetSkipComputedFields() const override { return skip_; }
    void SetSkipComputedFields(bool v) override { skip_ = v; }
    // Lists the fields in the order they were added. With F INTEGER and a computed G, the skip
    // flag gives CREATE TABLE T (F INTEGER).
    std::string CreateSQL() const override {
        std::string text = "CREATE TABLE " + QuoteName(ObjName) + " (";
        // A flag rather than the loop position decides on the comma, so a skipped first field
        // leaves no comma in front of the second.
        bool first = true;
        for (const auto& f : parts_) {
            if (skip_ && !f->Source.empty())
                continue;
            text += (first ? "" : ", ") + f->CreateSQL();
            first = false;
        }
        return text + ")";
    }

  private:
    bool skip_ = false;
};

class View : public WithParts {
  public:
    // The default select reads the system table that holds a single row, so a test needs no table
    // of its own to have a valid view.
    View(TObjs* objs, const std::string& name, std::string select = "SELECT 1 FROM RDB$DATABASE")
        : WithParts(objs) {
        ObjType = TDbObject::dboView;
        ObjName = name;
        Source = std::move(select);
    }
    std::string ClassName() const override { return "TViwData"; }
    TKindList KindList() const override { return TKindList::Views; }
    std::string CreateSQL() const override {
        return "CREATE VIEW " + QuoteName(ObjName) + " AS " + Source;
    }
    std::string DropStatement() const override { return "DROP VIEW " + QuoteName(ObjName); }
};

// The kind with an empty form: it can be created without its real body or emptied later, which
// lets other objects refer to it or be dropped before the body is settled.
class Procedure : public WithParts {
  public:
    Procedure(TObjs* objs, const std::string& name, std::string body = "BEGIN EXIT; END")
        : WithParts(objs) {
        ObjType = TDbObject::dboProcedure;
        ObjName = name;
        Source = std::move(body);
    }
    std::string ClassName() const override { return "TPrcData"; }
    TKindList KindList() const override { return TKindList::Procedures; }
    std::string CreateSQL() const override {
        return "CREATE PROCEDURE " + QuoteName(ObjName) + " AS\r\n" + Source;
    }
    std::string AlterStatement() const override {
        return "ALTER PROCEDURE " + QuoteName(ObjName) + " AS\r\n" + Source;
    }
    std::string DropStatement() const override { return "DROP PROCEDURE " + QuoteName(ObjName); }
    // The leading blank makes this text differ from the default body, so a procedure with the
    // default body does not count as emptied in EmptyBody.
    std::string EmptyBodyText() const override { return " BEGIN EXIT; END"; }
    std::string EmptyCreateSQL() const override {
        return "CREATE PROCEDURE " + QuoteName(ObjName) + " AS\r\n" + EmptyBodyText();
    }
    void SetBodyEmptied(bool v) override { BodyEmptied = v; }
    // Does nothing for a missing or already emptied procedure, so a second call adds no second
    // statement.
    void EmptyBody(bool addStatement) override {
        if (!Exists() || Source == EmptyBodyText())
            return;
        // The source must change first, since AlterStatement below builds its text from it.
        Source = EmptyBodyText();
        // An empty body uses nothing, so its links are switched off. They stay in the list and are
        // not deleted.
        for (auto& l : UseOf)
            l->Active = false;
        // The model is changed even when no statement is wanted or no executor is present.
        if (addStatement && GetExecutor())
            GetExecutor()->AddStatement(AlterStatement(), TStatType::stProcedure, ObjName,
                                        TDbObject::dboProcedure, TDbOperation::odbEmpty);
    }
    bool BodyEmptied = false;
};

// Knows its table by name and not by pointer, so a test can name a table that was not added to the
// container.
class Trigger : public TDbObj {
  public:
    Trigger(TObjs* objs, const std::string& name, std::string table,
            std::string body = "AS BEGIN END")
        : TDbObj(objs), table_(std::move(table)) {
        ObjType = TDbObject::dboTrigger;
        ObjName = name;
        Source = std::move(body);
    }
    std::string ClassName() const override { return "TTrgData"; }
    TKindList KindList() const override { return TKindList::Triggers; }
    std::string OwnerTableName() const override { return table_; }
    std::string CreateSQL() const override {
        return "CREATE TRIGGER " + QuoteName(ObjName) + " FOR " + QuoteName(table_) +
               "\r\nACTIVE BEFORE INSERT POSITION 0 \r\n" + Source;
    }
    std::string AlterStatement() const override {
        return "ALTER TRIGGER " + QuoteName(ObjName) + "\r\n" + Source;
    }
    // Unlike the default body this text assigns a variable, so an emptied trigger can be told from
    // a default one.
    std::string EmptyBodyText() const override {
        return " AS Declare variable I integer;\r\nBEGIN I = 0; END";
    }
    // Keeps a copy of the source as it was when noted, which later changes to Source do not alter.
    void NoteCreatedSource() override { CreatedSource = Source; }
    std::string CreatedSource;

  private:
    std::string table_;
};

// A plain kind with a create text (generator, exception, domain...).
class Simple : public TDbObj {
  public:
    Simple(TObjs* objs, TDbObject kind, TKindList list, const std::string& name, std::string sql,
           std::string cls = "TGnrData")
        : TDbObj(objs), list_(list), sql_(std::move(sql)), cls_(std::move(cls)) {
        ObjType = kind;
        ObjName = name;
    }
    std::string ClassName() const override { return cls_; }
    TKindList KindList() const override { return list_; }
    std::string CreateSQL() const override {
        // The text "throw" stands for a kind whose create text cannot be made, which lets a test
        // check what the script writer leaves behind after an exception.
        if (sql_ == "throw")
            throw std::runtime_error("no text");
        return sql_;
    }

  private:
    TKindList list_;
    std::string sql_;
    std::string cls_;
};

class Grant : public TDbObj, public TGrantFields {
  public:
    explicit Grant(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboGrant; }
    std::string ClassName() const override { return "TGntData"; }
    TKindList KindList() const override { return TKindList::Grants; }
    TGrantFields* GrantFields() override { return this; }
    // A grant has no name of its own, so its key is built from the privilege bits, object,
    // grantee, grantee kind and columns. Columns are added in stored order, so the same columns in
    // another order give another key.
    std::string KeyName() const override {
        std::string key = "GRANT " + Privileges.to_string() + " ON " + ObjectName + " TO " +
                          Grantee + " " + std::to_string(static_cast<int>(GranteeKind));
        for (const auto& c : Columns)
            key += " " + c;
        return key;
    }
};

// Adds a new object of kind K to the container and answers it.
template <class K, class... A>
K* AddTo(TObjs& objs, A&&... args) {
    std::unique_ptr<TDbObj> obj = std::make_unique<K>(&objs, std::forward<A>(args)...);
    // Taken before AddObject, which receives the unique_ptr itself and may leave it empty. The
    // returned pointer is not an owner and is good for as long as the container keeps the object.
    K* raw = static_cast<K*>(obj.get());
    objs.AddObject(obj, true);
    return raw;
}

}  // namespace testkinds
