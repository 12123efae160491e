#pragma once

#include <array>
#include <string>
#include <vector>

#include "schema/model/Persistent.h"

namespace dbc {

class TDBCCustomConnection;
class TTableDataComparer;

// The settings of one side (master or target) of a table data comparison.
class TCmpTableOptions : public TAssignable<TCmpTableOptions> {
  public:
    explicit TCmpTableOptions(TTableDataComparer* owner = nullptr) : Owner(owner) {}
    std::string ClassName() const override { return "TCmpTableOptions"; }

    TTableDataComparer* Owner;                   // not owned
    TDBCCustomConnection* Connection = nullptr;  // not owned; set by the comparer
    std::string TableName;                       // set by the comparer

    const std::vector<std::string>& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const std::vector<std::string>& value) { FKeyFields = value; }
    const std::vector<std::string>& DataFields() const { return FDataFields; }
    void SetDataFields(const std::vector<std::string>& value) { FDataFields = value; }
    const std::vector<std::string>& ExcludeFields() const { return FExcludeFields; }
    void SetExcludeFields(const std::vector<std::string>& value) { FExcludeFields = value; }

    bool AllowSystemTables = false;

    // Working lists of a comparison; the fourth and fifth belong to one run
    // and are not copied by Assign.
    std::array<std::vector<std::string>, 7> InternalLists;

    // Copies the table name, the three field lists and the working lists
    // but the fourth and fifth; AllowSystemTables stays.
    static void Copy(const TCmpTableOptions& from, TCmpTableOptions& to);

  private:
    std::vector<std::string> FKeyFields;
    std::vector<std::string> FDataFields;
    std::vector<std::string> FExcludeFields;
};

}  // namespace dbc
