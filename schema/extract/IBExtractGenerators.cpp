/*
 * Reads the generators that are not system objects and stores each with its name and, where the
 * server has them, its description and increment. The listing and the count share one FROM/WHERE
 * text, so both see the same rows.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/objects/GnrData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::GeneratorsQueryLines() const {
    std::vector<std::string> lines = GeneratorsFromLines();
    // The select list is put in front of the first FROM line in place, which relies on
    // GeneratorsFromLines returning at least one line.
    lines.front().insert(0, "select * ");  // one line, as the step has always sent it
    lines.push_back("order by rdb$generator_name ");
    return lines;
}

std::vector<std::string> TIBDBExtract::GeneratorsFromLines() const {
    std::vector<std::string> lines = {"from rdb$generators ",
                                      "where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null) "};
    if (IgnoreIBEObjects())
        lines.push_back(" and rdb$generator_name not like 'IBE$%' ");
    return lines;
}

std::vector<std::string> TIBDBExtract::GeneratorsCountQueryLines() const {
    return CountQueryOver(GeneratorsFromLines());
}

// Current values are never read: the comparison does not move them.
void TIBDBExtract::ExtractGenerators() {
    LogLine("Extracting generators...");
    const int count = AnnounceStepCount("Generators", GeneratorsCountQueryLines());
    OpenQuery(GeneratorsQueryLines());
    TDBCQuery& q = *query_;
    for (int row = 1; !q.Eof(); q.Next(), ++row) {
        auto gen = std::make_unique<TGnrData>(Objs());
        gen->SetObjName(FieldName(q, "RDB$GENERATOR_NAME"));
        if (HasGeneratorDescription)
            gen->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        if (HasGeneratorIncrement) {
            const TDBCField& increment = FieldOf(q, "RDB$GENERATOR_INCREMENT");
            // An increment of 1 is the default in SQL and is left unset, as is a null; an
            // increment of 5 is stored as "5".
            if (!increment.IsNull() && increment.AsInt64() != 1)
                gen->IncrementBy = std::to_string(increment.AsInt64());
        }
        // From here on the object is reached through obj, as gen is empty after the move.
        std::unique_ptr<TDbObj> obj = std::move(gen);
        AnnounceObject(count, row, obj->ObjName);
        AddReadObject(obj, TDbObject::dboGenerator, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
