#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "schema/objects/EvtData.h"
#include "schema/objects/ExcData.h"
#include "schema/objects/GnrData.h"
#include "tests/schema/objects/CompareRun.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::CompareRun;
using kindtests::MakeIBObjs;

namespace {

std::vector<std::string> Lines(const TSQLExec& exec) {
    std::vector<std::string> lines;
    for (int i = 0; i < exec.Count(); ++i) {
        std::string text;
        for (const auto& line : exec.Statements(i)->SQL)
            text += (text.empty() ? "" : "\n") + line;
        lines.push_back(text);
    }
    return lines;
}

// A SET GENERATOR value from a script may pass 2^31: Firebird's generators
// are 64-bit.
static_assert(std::is_same_v<decltype(TGnrData::InitialValue), std::int64_t>);

TEST(GnrData, TextsByServerVersion) {
    auto objs = MakeIBObjs(TIBSQLServerVersionType::st_InterBase_6x);
    TGnrData* gen = AddTo<TGnrData>(*objs, "G_it's");
    gen->StartWith = "5";
    EXPECT_EQ(gen->CreateSQL(), "CREATE GENERATOR \"G_it's\"");
    EXPECT_EQ(gen->DropStatement(),
              "/* Drop generator: \"G_it's\" */\r\n"
              "DELETE FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'G_it''s'");
    objs->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_FireBird_1x;
    EXPECT_EQ(gen->DropStatement(), "DROP GENERATOR \"G_it's\"");
    objs->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    gen->IncrementBy = "10";
    EXPECT_EQ(gen->CreateSQL(), "CREATE GENERATOR \"G_it's\" START WITH 5 INCREMENT BY 10");
    gen->SetCacheSize("0");
    EXPECT_TRUE(gen->NoCache);
    EXPECT_EQ(gen->CacheSize, "");
    gen->SetMaxValue("999999999999999999999999999");
    EXPECT_EQ(gen->MaxValue, "");
}

TEST(GnrData, PassesCreateAndDropByNameOnly) {
    CompareRun run(
        [](TObjs& m) {
            AddTo<TGnrData>(m, "G_BOTH")->SetDescription("counts");
            AddTo<TGnrData>(m, "G_NEW")->SetDescription("new one");
        },
        [](TObjs& t) {
            AddTo<TGnrData>(t, "G_BOTH")->InitialValue = 77;
            AddTo<TGnrData>(t, "G_OLD");
        });
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{"/* Create generator... */", "CREATE GENERATOR G_NEW",
                                        "COMMENT ON GENERATOR G_NEW IS\n'new one'", "",
                                        "COMMENT ON GENERATOR G_BOTH IS\n'counts'",
                                        "/* Drop generator... */", "DROP GENERATOR G_OLD", ""}));
}

TEST(GnrData, AGeneratorCreatedEarlierIsNotCreatedAgain) {
    CompareRun run(
        [](TObjs& m) { AddTo<TGnrData>(m, "G"); }, nullptr,
        [](TDBComparer& comparer) { comparer.MasterObjs()->FindGenerator("G")->SetExists(true); });
    EXPECT_EQ(run.exec.Count(), 0) << run.Script();
}

TEST(ExcData, TextsAndPasses) {
    TObjs objs;
    TExcData exc(&objs);
    exc.ObjName = "E";
    exc.Message = "it's";
    EXPECT_EQ(exc.CreateSQL(), "CREATE EXCEPTION E 'it''s'");
    EXPECT_EQ(exc.AlterStatement(), "ALTER EXCEPTION E 'it''s'");
    EXPECT_EQ(exc.DropStatement(), "/* Drop: E (TExcData) */\r\nDROP EXCEPTION E");

    CompareRun run(
        [](TObjs& m) {
            AddTo<TExcData>(m, "E_NEW")->Message = "new";
            AddTo<TExcData>(m, "E_MSG")->Message = "changed";
            TExcData* described = AddTo<TExcData>(m, "E_DESC");
            described->Message = "same";
            described->SetDescription("now described");
        },
        [](TObjs& t) {
            AddTo<TExcData>(t, "E_MSG")->Message = "old";
            AddTo<TExcData>(t, "E_DESC")->Message = "same";
            AddTo<TExcData>(t, "E_GONE")->Message = "gone";
        });
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{
                  "/* Drop Exception... */", "/* Drop: E_GONE (TExcData) */\nDROP EXCEPTION E_GONE",
                  "", "/* Create Exception... */", "CREATE EXCEPTION E_NEW 'new'", "",
                  "COMMENT ON EXCEPTION E_DESC IS\n'now described'", "/* Alter Exception... */",
                  "ALTER EXCEPTION E_MSG 'changed'", ""}));
}

TEST(EvtData, TextsAndPasses) {
    TObjs objs;
    TEvtData event(&objs);
    event.ObjName = "NIGHTLY";
    event.EventType = "Connect";
    auto schedule = std::make_unique<TEvtSdlData>(&event);
    schedule->Name = "S1";
    schedule->StartTime = "01:00";
    schedule->EndTime = "02:00";
    schedule->EveryMinutes = 10;
    schedule->Days = 0x80000000u | 1u | 4u;
    schedule->StartDate = "2026-01-01";
    event.Schedules.push_back(std::move(schedule));
    event.Enabled = true;
    event.Source = "BEGIN END";
    EXPECT_EQ(event.CreateSQL(),
              "CREATE EVENT NIGHTLY\r\n TYPE Connect\r\n SCHEDULE S1 BETWEEN '01:00' AND "
              "'02:00' EVERY 10 MINUTES ON(0, 1, 3) START DATE '2026-01-01'\r\n ENABLE\r\n"
              "HANDLER\r\nBEGIN END");
    EXPECT_EQ(event.DropStatement(), "DROP EVENT NIGHTLY");

    CompareRun none(nullptr, nullptr);
    EXPECT_EQ(none.exec.Count(), 0);
    CompareRun run([](TObjs& m) { AddTo<TEvtData>(m, "NIGHTLY")->Enabled = true; },
                   [](TObjs& t) { AddTo<TEvtData>(t, "OLD"); });
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{"/* Create event... */", "CREATE EVENT NIGHTLY\n ENABLE",
                                        "", "/* Drop event... */", "DROP EVENT OLD", ""}));
}

}  // namespace
