/*
 * Reads the foreign keys from the Firebird or InterBase system tables and turns each row into a
 * constraint object linked to both of its tables. One FROM/WHERE text serves the listing and the
 * count, so the announced total follows the same filter as the rows. The key's own index yields
 * the local columns and the index it points at yields the referenced ones. The finished object
 * goes to AddConstraint, and the tables are linked only when that call accepts it.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/objects/CtrData.h"

namespace dbc {

std::string TIBDBExtract::ForeignKeyQueryText() const {
    // Each optional piece ends with a comma and a space, so the fixed I2 columns must come after
    // them to close the select list.
    std::string s =
        "Select C.rdb$constraint_name, C.rdb$constraint_type, C.rdb$relation_name "
        "FK_RELATION_NAME, C.rdb$index_name FK_INDEX_NAME, ";
    if (HasUpdateRule)
        s += "R.rdb$UPDATE_RULE, ";
    if (HasDeleteRule)
        s += "R.rdb$DELETE_RULE, ";
    s += "I2.rdb$relation_name PK_RELATION_NAME, "
         "I2.RDB$Index_Name PK_INDEX_NAME, "
         "I1.RDB$Index_Type FK_INDEX_TYPE, "
         "I2.RDB$Index_Type PK_INDEX_TYPE ";
    return s + ForeignKeyFromText() + "Order by C.rdb$relation_name, C.rdb$constraint_name ";
}

std::string TIBDBExtract::ForeignKeyFromText() const {
    // The inner joins run from the constraint to its index I1, from there through Rdb$foreign_key
    // to the referenced index I2, and to the rule row R. A key that lacks one of these yields no
    // row.
    std::string s =
        "from Rdb$Relation_Constraints C, rdb$ref_constraints R, "
        "rdb$indices I1, rdb$indices I2 "
        "where C.Rdb$Constraint_Type='FOREIGN KEY' "
        "and I1.Rdb$index_name = C.Rdb$index_name "
        "and I2.Rdb$index_name=I1.Rdb$foreign_key "
        "and R.rdb$constraint_name=C.rdb$constraint_name ";
    if (IgnoreIBEObjects())
        s += " and C.rdb$constraint_name not like 'IBE$%' ";
    return s;
}

std::string TIBDBExtract::ForeignKeyCountQueryText() const {
    std::string text;
    // The space after each line keeps its last word from running into the first word of the next.
    for (const std::string& line : CountQueryOver({ForeignKeyFromText()}))
        text += line + " ";
    return text;
}

std::vector<std::string> TIBDBExtract::ForeignKeyColumnsQueryLines() {
    return {"Select * from Rdb$index_segments", "where rdb$index_name = :INDEX_NAME",
            "Order By rdb$field_position"};
}

std::vector<std::string> TIBDBExtract::ForeignKeyRefColumnsQueryLines() {
    return {"Select S.Rdb$field_name",
            "from rdb$indices I1, Rdb$indices I2, Rdb$index_segments S",
            "where I1.rdb$Index_name = :INDEX_NAME",
            "and I2.rdb$Index_name=I1.rdb$foreign_key",
            "and S.rdb$Index_name=I2.rdb$Index_name",
            "order by S.rdb$field_position"};
}

namespace {

std::uint8_t RuleOf(const std::string& rule) {
    if (rule == "CASCADE")
        return 2;
    if (rule == "SET DEFAULT")
        return 3;
    if (rule == "SET NULL")
        return 4;
    return 0;  // RESTRICT, NO ACTION
}

}  // namespace

// The rules are read where the query selects them: a server without the
// columns has keys without rules, not a failed extraction.
void TIBDBExtract::ExtractForeignKeys() {
    LogLine("Extracting foreign keys...");
    std::unique_ptr<TDBCQuery> keys = dbcConnection_->CreateQuery();
    SetQueryLines(*keys, {ForeignKeyQueryText()});
    const int count = AnnounceStepCount("Foreign keys", {ForeignKeyCountQueryText()});
    TDBCQuery& q = *keys;
    int row = 1;
    // The row number starts at 1 and advances with the cursor, so it can be shown against the
    // count.
    for (q.Open(); !q.Eof(); q.Next(), ++row) {
        auto ctr = std::make_unique<TCtrData>(Objs());
        ctr->SetConstraintType(2);
        ctr->SetTableName(FieldName(q, "FK_RELATION_NAME"));
        ctr->SetRefTableName(FieldName(q, "PK_RELATION_NAME"));
        SetConstraintName(*ctr, FieldName(q, "RDB$CONSTRAINT_NAME"));
        const std::string index = FieldName(q, "FK_INDEX_NAME");
        SetConstraintIndex(*ctr, index, FieldInt(q, "FK_INDEX_TYPE"));
        ctr->Fields = IndexSegments(index);
        // The referenced columns are those of the key's index.
        ctr->RefFields = IndexSegments(FieldName(q, "PK_INDEX_NAME"));
        if (HasUpdateRule)
            ctr->UpdateRule = RuleOf(FieldName(q, "RDB$UPDATE_RULE"));
        if (HasDeleteRule)
            ctr->DeleteRule = RuleOf(FieldName(q, "RDB$DELETE_RULE"));
        // Pointer and copies are taken while ctr still owns the object. Once obj has gone through
        // AddConstraint, listed is used only after a true result.
        TCtrData* listed = ctr.get();
        const std::string table = ctr->TableName;
        const std::string refTable = ctr->RefTableName;
        const std::vector<std::string> fields = ctr->Fields;
        const std::vector<std::string> refFields = ctr->RefFields;
        AnnounceObject(count, row, ctr->DisplayName());
        std::unique_ptr<TDbObj> obj = std::move(ctr);
        if (AddConstraint(obj, TDbObject::dboFKey, "---" + listed->CreateSQL())) {
            // A key that refers to its own table is linked to it twice, once by each column list.
            LinkToTable(listed, table, fields);
            LinkToTable(listed, refTable, refFields);
        }
        if (StopAfterObject())
            break;
    }
    q.Close();
}

}  // namespace dbc
