/*
 * Writes the CREATE and DROP statements of publications, whose articles each name a table and
 * optionally some of its columns. CreateDependencies sees to it that those tables and columns are
 * created before they are needed. Drop and alter come from the shared matched-kind passes, while
 * create has its own condition.
 */
#include "schema/objects/PblData.h"

#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/OtherKindPasses.h"

namespace dbc {

TPblData::TPblData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboPublication;
}

std::string TPblData::CreateSQL() const {
    std::string text =
        "CREATE PUBLICATION " + QuotedQualifiedName(*this, GetOwnerName(), ObjName) + " (" + CRLF;
    for (std::size_t i = 0; i < Articles.size(); ++i) {
        const TPblArtData& article = Articles[i];
        text += "    TABLE " + QuotedQualifiedName(*this, article.OwnerName, article.TableName);
        // An article without columns names the table alone, with no empty parentheses.
        if (!article.Columns.empty()) {
            text += "(";
            for (std::size_t c = 0; c < article.Columns.size(); ++c)
                text += (c ? ", " : "") + QuoteName(article.Columns[c]);
            text += ")";
        }
        if (i + 1 < Articles.size())
            text += ", ";
        text += CRLF;
    }
    return text + ")";
}

void TPblData::CreateDependencies() {
    TDbObj::CreateDependencies();
    if (!Objs)
        return;
    for (const TPblArtData& article : Articles) {
        TDbObj* table = Objs->FindTable(QualifyName(article.OwnerName, article.TableName));
        // The qualified name is tried first, so that a table of the same name under another owner
        // is not taken by mistake; the bare name is only a fallback.
        if (!table)
            table = Objs->FindTable(article.TableName);
        if (!table)
            continue;
        // A missing table is created as a whole, so its columns are not looked at one by one.
        if (!table->Exists()) {
            table->CreateInTarget();
            continue;
        }
        // In an existing table only the missing columns are added. A column the table's model does
        // not know is passed over.
        for (const std::string& column : article.Columns)
            if (TDbObj* field = table->FindPart(column); field && !field->Exists())
                field->CreateInTarget();
    }
}

std::string TPblData::DropStatement() const {
    return "DROP PUBLICATION " + QuotedQualifiedName(*this, GetOwnerName(), ObjName);
}

namespace {

void CreatePublications(TObjList& master) {
    // Unlike CreateMatchedKind, this also creates a matched publication that does not exist.
    for (TDbObj* obj : master.Items())
        if (!obj->Counterpart || !obj->Exists())
            obj->CreateInTarget();
}

}  // namespace

void RegisterPublicationPasses(TPassRegistry& registry) {
    registry.Add("DropPublications",
                 [](TCompareContext& c, int) { DropMatchedKind(c.TargetObjs()->Publications()); });
    registry.Add("AlterPublications",
                 [](TCompareContext& c, int) { AlterMatchedKind(c.MasterObjs()->Publications()); });
    registry.Add("CreatePublications", [](TCompareContext& c, int) {
        CreatePublications(c.MasterObjs()->Publications());
    });
}

}  // namespace dbc
