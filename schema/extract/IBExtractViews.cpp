/*
 * Reads the user views with their source and columns, adds the accepted ones to the object list
 * and links each to the tables and domains its columns come from. Links are found through the
 * field source that a view column shares with a table column. Tables and domains therefore have to
 * be in the object list before the views, or the lookups find nothing and no link is made.
 */
#include "platform/text/AsciiCase.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/objects/ViwData.h"

namespace dbc {

// The opposite of the table list: here the view BLR must be present. A null system flag counts as
// a user's view.
std::vector<std::string> TIBDBExtract::ViewsQueryLines() const {
    std::vector<std::string> lines = {
        "select R.Rdb$Relation_Name, R.Rdb$View_Source, R.Rdb$Description ",
        "from Rdb$Relations R ", "where (R.Rdb$System_Flag <> 1 or R.Rdb$System_Flag is Null) ",
        "and not R.Rdb$View_BLR is null and R.Rdb$Flags = 1 "};
    if (IgnoreIBEObjects())
        lines.push_back(" and R.Rdb$relation_name not like 'IBE$%' ");
    lines.push_back("Order by R.Rdb$Relation_Name ");
    return lines;
}

std::vector<std::string> TIBDBExtract::ViewColumnsQueryLines() {
    return {"Select R.Rdb$Field_Name, R.Rdb$Field_Position, R.Rdb$Field_Source, R.Rdb$Description",
            "from Rdb$Relation_Fields R", "where R.Rdb$Relation_Name = :NAME",
            "order by R.Rdb$Field_Position, R.Rdb$Field_Name"};
}

// The view's own column shares the source: it is not the one looked for.
std::vector<std::string> TIBDBExtract::FieldSourceQueryLines() {
    return {"Select Rdb$Relation_Name, Rdb$Field_Name", "from Rdb$Relation_Fields",
            "where Rdb$Field_Source = :FIELD_SOURCE", "and Rdb$Relation_Name <> :VIEW_NAME"};
}

namespace {

using text::UpperAscii;

}  // namespace

void TIBDBExtract::ExtractViews() {
    LogLine("Extracting views...");
    TObjs* objs = Objs();
    std::unique_ptr<TDBCQuery> columns = dbcConnection_->CreateQuery();
    // Both helper queries run while the view cursor is open, so each needs its own object. They
    // are closed after each use, before the next parameter is set.
    std::unique_ptr<TDBCQuery> sources = dbcConnection_->CreateQuery();
    SetQueryLines(*columns, ViewColumnsQueryLines());
    SetQueryLines(*sources, FieldSourceQueryLines());
    OpenQuery(ViewsQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto viw = std::make_unique<TViwData>(objs);
        viw->SetObjName(FieldName(q, "RDB$RELATION_NAME"));
        viw->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        std::string source = SourceText(FieldText(q, "RDB$VIEW_SOURCE"));
        // The server keeps WITH CHECK OPTION as WITH CHECK.
        if (source.size() >= 10 && UpperAscii(source.substr(source.size() - 10)) == "WITH CHECK")
            source = source.substr(0, source.size() - 10) + "WITH CHECK OPTION";
        // Only a text ending in exactly WITH CHECK, in either case, was extended; one that already
        // ends in WITH CHECK OPTION has "ECK OPTION" as its last ten characters and stays as it
        // is.
        viw->Source = source;
        if (ShowFullLog)
            LogLine("---" + viw->ObjName);
        // Column and field source of each column: linked once the view is
        // listed, so a rejected view leaves no link behind.
        std::vector<std::string> fieldSources;
        columns->ParamByName("NAME")->SetAsString(viw->ObjName);
        for (columns->Open(); !columns->Eof(); columns->Next()) {
            TFldData* col = viw->AddColumn(FieldName(*columns, "RDB$FIELD_NAME"));
            if (!col)
                continue;
            // A column AddColumn returned no object for was skipped above, so its field source
            // makes no link either.
            col->TableName = viw->ObjName;
            col->Owner = viw.get();
            col->SetDescription(FieldText(*columns, "RDB$DESCRIPTION"));
            fieldSources.push_back(FieldName(*columns, "RDB$FIELD_SOURCE"));
        }
        columns->Close();
        // The plain pointer keeps the view reachable after ownership passes to obj and on to the
        // object list. It is used only in the branch where the view was added; the other one
        // destroys the view.
        TViwData* view = viw.get();
        std::unique_ptr<TDbObj> obj = std::move(viw);
        if (!DoAcceptObj(view->ObjName, TDbObject::dboView) || !objs->AddObject(obj, true)) {
            obj.reset();
        } else {
            for (const std::string& fieldSource : fieldSources) {
                if (fieldSource.find("RDB$") != std::string::npos) {
                    // An RDB$ source is a column's own domain, so another relation using it is
                    // where the column comes from. Only the first row is used, and if it names
                    // something FindTable does not know, such as another view, no link is made.
                    sources->ParamByName("FIELD_SOURCE")->SetAsString(fieldSource);
                    sources->ParamByName("VIEW_NAME")->SetAsString(view->ObjName);
                    sources->Open();
                    if (!sources->Eof()) {
                        const std::string table = FieldName(*sources, "RDB$RELATION_NAME");
                        const std::string field = FieldName(*sources, "RDB$FIELD_NAME");
                        if (TDbObj* tbl = objs->FindTable(table))
                            objs->LinkDependency(view, tbl, field, 0, 0);
                    }
                    sources->Close();
                } else if (TDbObj* domain = objs->FindDomain(fieldSource)) {
                    // A named domain may serve many tables and does not tell which one the column
                    // came from, so the link goes to the domain itself, with no field name.
                    objs->LinkDependency(view, domain, {}, 0, 0);
                }
            }
        }
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
