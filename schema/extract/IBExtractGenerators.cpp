#include "schema/extract/IBDBExtract.h"
#include "schema/objects/GnrData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::GeneratorsQueryLines() const {
    std::vector<std::string> lines = {"select * from rdb$generators ",
                                      "where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null) "};
    if (IgnoreIBEObjects())
        lines.push_back(" and rdb$generator_name not like 'IBE$%' ");
    lines.push_back("order by rdb$generator_name ");
    return lines;
}

// Current values are never read: the comparison does not move them.
void TIBDBExtract::ExtractGenerators() {
    LogLine("Extracting generators...");
    OpenQuery(GeneratorsQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto gen = std::make_unique<TGnrData>(Objs());
        gen->SetObjName(FieldName(q, "RDB$GENERATOR_NAME"));
        if (HasGeneratorDescription)
            gen->Description = FieldText(q, "RDB$DESCRIPTION");
        if (HasGeneratorIncrement) {
            const TDBCField& increment = FieldOf(q, "RDB$GENERATOR_INCREMENT");
            if (!increment.IsNull() && increment.AsInt64() != 1)
                gen->IncrementBy = std::to_string(increment.AsInt64());
        }
        std::unique_ptr<TDbObj> obj = std::move(gen);
        AddReadObject(obj, TDbObject::dboGenerator, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
