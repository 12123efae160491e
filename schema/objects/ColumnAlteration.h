#pragma once

// Changing a column that exists in both structures but is defined
// differently, without dropping its table. Firebird 3 gets its own DDL
// (ALTER COLUMN ... TYPE, SET/DROP DEFAULT, SET/DROP NOT NULL); the older
// servers, with data type conversion allowed, updates of RDB$FIELDS and
// RDB$RELATION_FIELDS. What the server would refuse or what could lose data
// becomes a WARNING comment and a warning message instead.
#include <string>

#include "schema/model/IBServerOptions.h"

namespace dbc {

class TCompareContext;
class TFldData;
class TStatement;
class TTblData;

// The pass: every matched field pair whose CREATE texts differ.
void AlterColumns(TCompareContext& comparer);

// 0 the master's type holds every value of the target's, 1 it holds them
// when the values fit, -1 the target's data may not fit the master's type.
int ConversionKind(const TFldData& m, const TFldData& t);

// Bytes per character of a character set, for the byte lengths written into
// the system tables.
int BytesPerChar(const std::string& charSet);

// One changed column of the InterBase/Firebird form.
class TColumnAlteration {
  public:
    TColumnAlteration(TCompareContext& comparer, TTblData& table, TFldData& m, TFldData& t,
                      bool& written);

    void AlterIBField();
    void AlterColumnType();
    void ConvertInSystemTables();

  private:
    using V = TIBSQLServerVersionType;

    bool Before(V version) const { return version_ < version; }
    bool SystemTableConversionAllowed() const;
    bool AllowDataTypeConversion() const;

    TStatement* Add(const std::string& sql);
    void Comment(const std::string& text);
    void Note(const std::string& text, TStatement* statement);
    void Warn(const std::string& reason);
    // "ALTER TABLE t ALTER COLUMN f TYPE <master type>".
    std::string AlterTypeText(const TFldData& type) const;
    // The field selector that ends the RDB$FIELDS updates.
    std::string FieldSelector() const;
    std::string NameLiteral() const;
    std::string TableLiteral() const;

    void RecreateColumn();
    void ChangeDomain();
    void ChangeLength();
    void ChangeCharSet();
    void ChangeCollation();
    void ChangeBlob();
    void ChangeNullability();
    void ChangeDefault();
    void SwitchToDomain();

    bool NumericScaleLoses(const TFldData& m, const TFldData& t) const;
    void DropKeysOfColumn();
    void ConvertPlainType();
    void ConvertToPlain();
    void ConvertToDomain();

    TCompareContext& comparer_;
    TTblData& table_;
    TFldData& m_;
    TFldData& t_;
    bool& written_;
    V version_;
    std::string table_q_;
    std::string name_q_;
};

// A field added to a table that exists: NOT NULL without any default would
// fail on a table with rows, so it is added nullable, filled with its
// type's zero value and then made NOT NULL, with a warning; a zero value
// its check refuses leaves it out, with a warning.
void CreateFieldInExistingTable(TCompareContext& comparer, TTblData& table, TFldData& field);

}  // namespace dbc
