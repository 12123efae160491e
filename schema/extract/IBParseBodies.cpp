#include "schema/extract/IBDBExtract.h"

#include "schema/model/DBStructure.h"
#include "schema/model/MsgManager.h"
#include "schema/model/Objs.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbExParser.h"
#include "schema/parse/ParserExtractor.h"

namespace dbc {

namespace {

constexpr std::uint8_t kCheckConstraint = 3;

// The body parser reaches the live extractor's structure through this.
class TBodyParserLink : public TParserExtractor {
  public:
    TBodyParserLink(TCustomExtract& extractor, TObjs* objs) : extractor_(extractor), objs_(objs) {}
    TObjs* ExtractorObjs() override { return objs_; }
    void AddExtractedObject(std::unique_ptr<TDbObj> Obj) override {
        extractor_.AddExtractedObject(Obj);
    }

  private:
    TCustomExtract& extractor_;
    TObjs* objs_;
};

}  // namespace

// Step 16: every stored body and expression goes through the body parser,
// which links what each one uses; then the structural links.
void TIBDBExtract::ParseBodies() {
    TObjs* objs = DBStructure() ? DBStructure()->Objs() : nullptr;
    if (!objs)
        return;
    LogLine("Parsing bodies...");
    TBodyParserLink link(*this, objs);
    TIbExParser parser(&link);
    parser.IBServerOptions.Assign(objs->IBServerOptions);
    parser.OnErrorMessage = OnErrorMessage();
    parser.OnLogNextLine = OnLogNextLine();
    parser.ProgressEnabled = false;

    auto parseList = [&](TObjList& list) {
        for (TDbObj* obj : list.Items())
            parser.ParseObjectSource(obj);
    };
    parseList(objs->Domains());
    parseList(objs->Procedures());
    parseList(objs->Triggers());
    parseList(objs->Views());
    parseList(objs->Indices());
    for (TDbObj* obj : objs->Tables().Items())
        if (auto* table = dynamic_cast<TTblData*>(obj))
            for (const auto& field : table->Fields())
                if (!field->Source.empty())
                    parser.ParseObjectSource(field.get());
    for (TDbObj* obj : objs->Constraints().Items())
        if (auto* ctr = dynamic_cast<TCtrData*>(obj))
            if (ctr->ConstraintType == kCheckConstraint && !ctr->Source.empty())
                parser.ParseObjectSource(ctr);

    LogLine("Linking dependencies...");
    parser.LinkDependencies();
    // A body the grammar cannot read costs only its dependency links, so its
    // errors are kept as warnings: the structure itself was read whole.
    for (std::size_t i = 0; i < parser.Messages.Count(); ++i) {
        const TMsgData& msg = parser.Messages.Items(i);
        Messages().AddObjectMessage(msg.Text, msg.DbObj, msg.Column, msg.Line,
                                    TMsgManager::KindWarning);
    }
}

}  // namespace dbc
