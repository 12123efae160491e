#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/objects/FldData.h"
#include "schema/objects/KindInterfaces.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// A view. It cannot be altered in place: a changed view, and a view that
// another change had to drop on its way (its Recreate mark), is dropped and
// created again. Creating it also creates, with empty bodies, the master
// triggers that belong to it; dropping it first empties or drops its users.
class TViwData : public TDbObj, public TRecreateMark {
  public:
    explicit TViwData(TObjs* objs);
    ~TViwData() override;
    std::string ClassName() const override { return "TViwData"; }

    // Fields, in declared order. Source holds the select text after AS.
    bool Recreate = false;
    std::vector<std::unique_ptr<TFldData>> Columns;  // names only
    // The view names no column list: Columns only carry the descriptions a
    // script gives its columns, and no text writes them.
    bool ColumnsImplied = false;
    std::string ObjectTypeName;
    std::string ObjectIdKind;
    std::vector<std::string> ObjectIdColumns;
    std::string Algorithm;
    std::string SqlSecurity;
    bool WithEncryption = false;
    bool SchemaBinding = false;
    bool ViewMetadata = false;

    // Appends a column named `name`; nullptr when the name is listed.
    TFldData* AddColumn(const std::string& name);
    TFldData* FindColumn(const std::string& name) const;

    // The mark, set on the counterpart too when its mark differs.
    bool GetRecreate() const override { return Recreate; }
    void SetRecreate(bool value) override;

    // `text` (a CREATE text of this view) without its column list: a view
    // written without one reads back from the server with one.
    std::string WithoutColumnList(const std::string& text) const;

    // Slot operations.
    std::string CreateSQL() const override;
    void CreateInTarget() override;
    void DropDependents() override;
    void AfterDrop() override;
    void CreateDependencies() override;
    void AfterCreate() override;
    std::string DropStatement() const override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::Views; }
    std::vector<TDbObj*> Parts() const override;
    TDbObj* FindPart(const std::string& name) const override { return FindColumn(name); }

  private:
    std::string ColumnList() const;
};

// Whether the compare texts of a master view and a target view differ. The
// column lists count only when both views have one.
bool ViewTextsDiffer(const TDbObj* master, const TDbObj* target);

// A view that `user` (a view or a routine of kind `userKind`) uses: created
// when it does not exist yet, dropped and created again when it changed.
void CreateUsedView(TDbObj& user, TDbObj& view, const std::string& userKind);

// The compare passes, in the order the comparer calls them.
void DropViews(TCompareContext& comparer);
void CreateViews(TCompareContext& comparer);
void AlterViews(TCompareContext& comparer);
void RegisterViewPasses(TPassRegistry& registry);

}  // namespace dbc
