/*
 * Checks how TCustomExtract decides which objects enter a structure, and how it reports errors,
 * stops and progress. Linking an extractor to a TDBStructure installs its filter on the
 * structure's object container, so objects added there pass through the extractor's masks or
 * events. Several tests end one side of that link before the other, since each side refers to the
 * other. Error display and the stop flag are global state, which the tests that change them put
 * back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/extract/CustomExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Msg.h"
#include "schema/model/StopFlag.h"
#include "tests/schema/model/TestKinds.h"

namespace dbc {
namespace {

using testkinds::AddTo;

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(CustomExtractMasks, TableOfCases) {
    // A wildcard, either % or *, works only at one end of the mask and with text beside it. Alone,
    // in the middle or at both ends it matches nothing, so a lone % is not a way to select
    // everything.
    const MaskCase cases[] = {
        {"CUSTOMER", "CUST%", true},
        {"CUSTOMER", "CUST*", true},
        {"SALES_LOG", "%_LOG", true},
        {"SALES_LOG_X", "%_LOG", false},
        {"ABXAB", "%AB", true},  // the real end of the name counts
        {"ABX", "%AB", false},
        {"CUSTOMER", "CUSTOMER", true},  // a plain name matches itself
        {"CUSTOMERS", "CUSTOMER", false},
        {"CUSTOMER", "customer", false},  // case counts
        {"CUSTOMER", "cust%", false},
        {"CUSTOMER", "%", false},
        {"CUSTOMER", "*", false},
        {"CUSTOMER", "C%R", false},
        {"CUSTOMER", "%US%", false},
        {"CUSTOMER", "", false},
        {"", "", false},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(TCustomExtract::MaskMatches(c.name, c.mask), c.matches)
            << c.name << " / " << c.mask;
}

TEST(CustomExtractMasks, IncludeAndExcludeLists) {
    TCustomExtract ext;
    // With no lists set, every name is accepted.
    EXPECT_TRUE(ext.DoAcceptObj("ANYTHING", TDbObject::dboTable));

    // Blank entries at both ends and the spaces before CUSTOMER are removed, so two of the four
    // entries remain.
    ext.SetIncludeObjsNames({"", "  CUSTOMER", "ORD%", ""});
    EXPECT_EQ(ext.IncludeObjsNames(), (std::vector<std::string>{"CUSTOMER", "ORD%"}));
    EXPECT_TRUE(ext.DoAcceptObj("CUSTOMER", TDbObject::dboTable));
    EXPECT_TRUE(ext.DoAcceptObj("ORDERS", TDbObject::dboTable));
    EXPECT_FALSE(ext.DoAcceptObj("CUSTOMERS", TDbObject::dboTable));

    // Exclusion wins over inclusion: ORDERS_TMP fits ORD% as well as %_TMP and is refused.
    ext.SetExcludeObjsNames({"%_TMP"});
    EXPECT_FALSE(ext.DoAcceptObj("ORDERS_TMP", TDbObject::dboTable));
    EXPECT_TRUE(ext.DoAcceptObj("ORDERS", TDbObject::dboTable));

    // Blank lines inside the text stay and match nothing.
    ext.SetIncludeObjsNames({"A%", "", "B%"});
    EXPECT_EQ(ext.IncludeObjsNames().size(), 3u);
    EXPECT_TRUE(ext.DoAcceptObj("BX", TDbObject::dboTable));
}

TEST(CustomExtractMasks, AcceptEventOverridesMasksBothWays) {
    TCustomExtract ext;
    ext.SetIncludeObjsNames({"CUST%"});
    // The handler has the last word over the masks. ORDERS fits no include mask but gets in,
    // CUSTOMER_OLD fits CUST% but is kept out, and CUSTOMER, which the handler leaves alone, keeps
    // the verdict of the masks.
    ext.OnAcceptObj = [](TObject*, const std::string& name, TDbObject, bool& accept) {
        if (name == "ORDERS")
            accept = true;
        if (name == "CUSTOMER_OLD")
            accept = false;
    };
    EXPECT_TRUE(ext.DoAcceptObj("ORDERS", TDbObject::dboTable));
    EXPECT_FALSE(ext.DoAcceptObj("CUSTOMER_OLD", TDbObject::dboTable));
    EXPECT_TRUE(ext.DoAcceptObj("CUSTOMER", TDbObject::dboTable));
}

TEST(CustomExtractMasks, NamePrefixBindsTheNamedKinds) {
    TDBStructure structure;
    // No masks are set here, so the prefix alone decides. It holds for tables and generators,
    // while a trigger passes without it.
    structure.NamePrefix = "APP_";
    TCustomExtract ext;
    ext.SetDBStructure(&structure);
    EXPECT_TRUE(ext.DoAcceptObj("APP_T", TDbObject::dboTable));
    EXPECT_FALSE(ext.DoAcceptObj("T", TDbObject::dboTable));
    EXPECT_FALSE(ext.DoAcceptObj("G", TDbObject::dboGenerator));
    EXPECT_TRUE(ext.DoAcceptObj("TRG", TDbObject::dboTrigger));  // not a prefixed kind
}

TEST(CustomExtractStructure, ObjectsAddedToTheLinkedContainerAreFiltered) {
    TDBStructure structure;
    TCustomExtract ext;
    ext.SetExcludeObjsNames({"OLD%"});
    // From here on the container asks this extractor about each object added, so OLD_T never
    // reaches the table list.
    ext.SetDBStructure(&structure);
    TObjs& objs = *structure.Objs();
    AddTo<testkinds::Table>(objs, "OLD_T");
    AddTo<testkinds::Table>(objs, "NEW_T");
    EXPECT_EQ(objs.Tables().Count(), 1u);
    EXPECT_NE(objs.FindTable("NEW_T"), nullptr);

    // Indices are filtered by the name of their table.
    AddTo<testkinds::Simple>(objs, TDbObject::dboIndex, TDbObj::TKindList::Indices, "IX_A",
                             std::string("CREATE INDEX IX_A"), std::string("TIdxData"));
    EXPECT_EQ(objs.Indices().Count(), 1u);  // its table name is empty: no mask matches it

    // With OnAccept_Obj, that event alone decides.
    ext.OnAccept_Obj = [](TObject*, TDbObj* obj, bool& accept) {
        accept = obj->ObjName != "NEW_T2";
    };
    // OLD_T2 gets in although it fits the exclude mask OLD%, because the masks are no longer
    // consulted.
    AddTo<testkinds::Table>(objs, "OLD_T2");
    AddTo<testkinds::Table>(objs, "NEW_T2");
    EXPECT_NE(objs.FindTable("OLD_T2"), nullptr);
    EXPECT_EQ(objs.FindTable("NEW_T2"), nullptr);
}

TEST(CustomExtractStructure, AddExtractedObjectFreesWhatItRejects) {
    TDBStructure structure;
    TCustomExtract ext;
    ext.SetDBStructure(&structure);
    ext.SetIncludeObjsNames({"KEEP%"});
    // Held as pointers to the base type because AddExtractedObject takes the pointer by reference
    // and can reset it.
    std::unique_ptr<TDbObj> kept = std::make_unique<testkinds::Table>(structure.Objs(), "KEEP_ME");
    std::unique_ptr<TDbObj> dropped =
        std::make_unique<testkinds::Table>(structure.Objs(), "DROP_ME");
    EXPECT_TRUE(ext.AddExtractedObject(kept));
    EXPECT_FALSE(ext.AddExtractedObject(dropped));
    // The caller's pointer is cleared on rejection, so the freed object can't be used by mistake.
    EXPECT_EQ(dropped, nullptr);
    EXPECT_EQ(structure.Objs()->Tables().Count(), 1u);
}

TEST(CustomExtractStructure, CallbacksMoveToTheLastExtractor) {
    TDBStructure shared, other;
    TCustomExtract first, second;
    first.SetExcludeObjsNames({"A%"});
    second.SetExcludeObjsNames({"B%"});
    first.SetDBStructure(&shared);
    second.SetDBStructure(&shared);
    // A structure has a single Extractor, the one linked last, and only that one filters.
    EXPECT_EQ(shared.Extractor, &second);

    TObjs& objs = *shared.Objs();
    AddTo<testkinds::Table>(objs, "A1");
    AddTo<testkinds::Table>(objs, "B1");
    EXPECT_NE(objs.FindTable("A1"), nullptr);  // the second one's masks decide
    EXPECT_EQ(objs.FindTable("B1"), nullptr);

    // The first one moving on leaves the second one's link alone.
    first.SetDBStructure(&other);
    EXPECT_EQ(shared.Extractor, &second);
    EXPECT_TRUE(static_cast<bool>(objs.OnAcceptObject));
    // B2 is refused by the second extractor's mask, which shows that its callback is still
    // installed and working, not merely non-empty.
    AddTo<testkinds::Table>(objs, "B2");
    EXPECT_EQ(objs.FindTable("B2"), nullptr);
    EXPECT_EQ(other.Extractor, &first);
}

TEST(CustomExtractStructure, AnExtractorThatGoesAwayUnlinksItsStructure) {
    TDBStructure structure;
    {
        TCustomExtract ext;
        ext.SetExcludeObjsNames({"%"});
        ext.SetDBStructure(&structure);
    }
    // The destructor has to clear both the link and the container's callback; a callback left
    // behind would call into a destroyed extractor on the next add.
    EXPECT_EQ(structure.Extractor, nullptr);
    EXPECT_FALSE(static_cast<bool>(structure.Objs()->OnAcceptObject));
    AddTo<testkinds::Table>(*structure.Objs(), "T");
    EXPECT_EQ(structure.Objs()->Tables().Count(), 1u);

    TCustomExtract ext;
    ext.SetDBStructure(&structure);
    // Delivers the removal notice by hand while the structure is still alive, so both ends of the
    // link can be checked afterwards.
    ext.Notification(&structure, TOperation::opRemove);
    EXPECT_EQ(ext.DBStructure(), nullptr);
    EXPECT_EQ(structure.Extractor, nullptr);
}

// Two extractors write into one structure (a database and a script reader)
// and the structure is destroyed first: both forget it. An extractor that
// goes first, the structure's writer or not, leaves the structure's list, so
// the structure's own end calls no extractor that is gone.
TEST(CustomExtractStructure, AStructureThatGoesAwayFirstIsForgottenByEveryExtractor) {
    TCustomExtract live;
    TCustomExtract script;
    {
        TDBStructure structure;
        live.SetDBStructure(&structure);
        script.SetDBStructure(&structure);
        // Extractor names just the last one linked, while IsLinked knows both. The structure needs
        // the full list to tell each of them about its end.
        EXPECT_EQ(structure.Extractor, &script);
        EXPECT_TRUE(structure.IsLinked(&live));
        EXPECT_TRUE(structure.IsLinked(&script));
    }
    EXPECT_EQ(live.DBStructure(), nullptr);
    EXPECT_EQ(script.DBStructure(), nullptr);

    TDBStructure next;
    const TStructureExtractor* gone = nullptr;
    {
        TCustomExtract earlier;
        earlier.SetDBStructure(&next);
        // Linking live second makes it the writer, so the extractor that goes away first here is
        // linked but not the writer.
        live.SetDBStructure(&next);
        // The address is kept only for comparison in IsLinked and is not dereferenced after its
        // object is gone.
        gone = &earlier;
        EXPECT_TRUE(next.IsLinked(gone));
    }
    EXPECT_FALSE(next.IsLinked(gone));
    EXPECT_TRUE(next.IsLinked(&live));
    EXPECT_EQ(next.Extractor, &live);
}

TEST(CustomExtractReports, ErrorsLandInMessagesWithOrWithoutHandler) {
    std::vector<std::string> shown;
    // This handler is global and captures a local vector, so it is reset below before the vector
    // goes out of scope.
    SetShowErrorTextHandler([&](const std::string& text) { shown.push_back(text); });
    TCustomExtract ext;
    ext.DoError("first");
    std::vector<std::string> handled;
    ext.SetOnErrorMessage([&](TObject* sender, const std::string& text) {
        EXPECT_EQ(sender, static_cast<TObject*>(&ext));
        handled.push_back(text);
    });
    // With its own handler set, the extractor no longer uses the global display, so each list gets
    // one text. Messages records both.
    ext.DoError("second");
    SetShowErrorTextHandler(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"first"});
    EXPECT_EQ(handled, std::vector<std::string>{"second"});
    ASSERT_EQ(ext.Messages().Count(), 2u);
    EXPECT_EQ(ext.Messages().Items(1).Kind, TMsgManager::KindError);
    EXPECT_TRUE(ext.LastRunFailed());
    EXPECT_FALSE(ext.ExtractDatabase());  // the base: messages emptied, nothing read
    EXPECT_EQ(ext.Messages().Count(), 0u);
    // The failed state goes away together with the messages, so an earlier error doesn't mark the
    // next run as failed.
    EXPECT_FALSE(ext.LastRunFailed());
}

TEST(CustomExtractReports, AStopIsAnError) {
    TCustomExtract ext;
    // An empty handler is enough to keep the stop message away from the global error display.
    ext.SetOnErrorMessage([](TObject*, const std::string&) {});
    EXPECT_FALSE(ext.StopRequested());
    // The flag is global and is lowered again before the checks, so that later tests don't start
    // out stopped. Both calls in between return true, but only one message is recorded.
    StopFlag = true;
    EXPECT_TRUE(ext.StopRequested());
    EXPECT_TRUE(ext.StopRequested());
    StopFlag = false;
    EXPECT_EQ(ext.Messages().Count(), 1u);
    EXPECT_TRUE(ext.LastRunFailed());
}

TEST(CustomExtractReports, ProgressIsThrottled) {
    TCustomExtract ext;
    std::vector<std::pair<int, int>> seen;
    ext.SetOnProgressUpdate([&](TObject*, int value, int max) { seen.emplace_back(value, max); });
    for (int i = 0; i <= 10000; ++i)
        ext.DoProgress(i, 10000);
    // 10001 calls give roughly one report for each percent, with a little room for the two ends.
    // The final value must get through, or a progress bar would stop short of its maximum.
    EXPECT_LE(seen.size(), 102u);
    EXPECT_GE(seen.size(), 100u);
    EXPECT_EQ(seen.back(), std::make_pair(10000, 10000));

    // A new step (another object kind) reports at once, small maxima fully.
    seen.clear();
    ext.DoProgressStep(0, "Tables", 0, 3);
    for (int i = 0; i <= 3; ++i)
        ext.DoProgress(i, 3);
    // With a maximum of 3 nothing is throttled away: the values 0, 1, 2 and 3 give four reports.
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace dbc
