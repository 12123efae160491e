// The whole database step through the update window on a large database with
// rows (gen-schema, WIN1252, built once and kept) against a master that
// changes about 5 % of its objects: the backup window, then the comparison
// and the run of the change script, as the database step drives the window.
// Each phase is timed beside the tool a technician would otherwise run, in
// turns, median of three:
//   backup (window included)   gbak -b -v -se service_mgr, and gbak -b -se
//                              service_mgr streaming the file to its stdout
//   the backup itself (the     gbak -b -se service_mgr ... stdout: the same
//   press of "Gerar")          stream through the service, written to a file
//   compare phase              isql-fb -x
//   running the change script  isql-fb -i of the same saved UPDATE_SQL.TXT
//   the whole step             the three together
// and the peak memory of this process during the step against ten times the
// master's size plus 100 MB. Every run starts from a copy of the same kept
// database.
#include <QApplication>
#include <QEvent>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFirebird.h"
#include "bench/BenchMaster.h"
#include "bench/BenchMemory.h"
#include "bench/BenchRows.h"
#include "bench/BenchTiming.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageAnswerer.h"
#include "platform/ui/Timer.h"
#include "schema/model/ErrorHook.h"
#include "tests/updater/support/InstallFolder.h"
#include "updater/MainWindow.h"
#include "updater/dbupdate/BackupWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Phases {
    // streamed: ours, the press of "Gerar" (the window's life less its two
    // one-second waits); the peer's, gbak streaming to its stdout.
    double backup = 0, streamed = 0, compare = 0, run = 0, whole = 0;
};

Phases MedianPhases(std::vector<Phases> runs) {
    auto median = [&](double Phases::*field) {
        std::vector<double> values;
        for (const Phases& p : runs)
            values.push_back(p.*field);
        return bench::MedianOf(values);
    };
    return {median(&Phases::backup), median(&Phases::streamed), median(&Phases::compare),
            median(&Phases::run), median(&Phases::whole)};
}

// The installation the updater runs in: the main window with the row of the
// database, its connection data module, as the database step has them.
class Store {
  public:
    Store() : install_("bench-update") {
        install_.UseAsSettings();
        fs::create_directories(install_.Path("GBAK"));
        testsupport::ShareWithDatabaseServer(install_.Path("GBAK"));
        previousHook_ = dbc::ErrorHook;
        dbc::ErrorHook = updater::AppendExtractLog;
        main_ = std::make_unique<updater::TFRMFTP>();
        main_->timerinicio->SetEnabled(false);
        ui::TClientDataSet& list = *main_->ClientDataSet1;
        list.Append();
        list.FieldByName("Nome").SetAsString("01.ini");
        list.FieldByName("Ip").SetAsString("127.0.0.1");
        list.FieldByName("Endereco").SetAsString(Database());
        list.FieldByName("Conectou").SetAsString("SIM");
        list.FieldByName("Atualizado").SetAsString("NAO");
        list.Post();
    }
    ~Store() {
        main_.reset();
        dbc::ErrorHook = previousHook_;
    }

    std::string Database() const { return install_.DataPath("LOJA.FDB"); }
    std::string Path(const std::string& relative) const { return install_.Path(relative); }

    // One database step's run of the update window; false when the database
    // was not updated.
    bool Step(const std::string& master, Phases& phases) {
        main_->ClientDataSet1->Edit();
        main_->ClientDataSet1->FieldByName("Atualizado").SetAsString("NAO");
        main_->ClientDataSet1->Post();
        auto window = std::make_unique<updater::TFrmAtualizadorBanco_IBX>();
        window->rbMasterFromScript->setChecked(true);
        window->rbFromClick();
        window->fnScriptMaster->setText(QString::fromStdString(master));
        window->fnDatabaseTarget->setText(QString::fromStdString("127.0.0.1:" + Database()));

        // The backup ends when its window goes; the comparison and the run
        // are the window's two buttons, which the run presses.
        Clock::time_point start, backupEnd, compareEnd, runStart;
        backupWatch_ = [&] { backupEnd = Clock::now(); };
        backupPress_ = 0;
        auto compare = window->BtnCompare->OnClick;
        window->BtnCompare->OnClick = [&] {
            compare();
            compareEnd = Clock::now();
        };
        auto update = window->BtnUpdate->OnClick;
        window->BtnUpdate->OnClick = [&] {
            runStart = Clock::now();
            update();
            phases.run = Since(runStart);
        };
        window->Show();
        start = Clock::now();
        window->BtnExtract->Click();
        phases.whole = Since(start);
        phases.backup = std::chrono::duration<double>(backupEnd - start).count();
        phases.compare = std::chrono::duration<double>(compareEnd - backupEnd).count();
        phases.streamed = backupPress_;
        window.reset();
        for (const auto& entry : fs::directory_iterator(Path("BACKUP")))
            fs::remove(entry.path());
        return main_->ClientDataSet1->FieldByName("Atualizado").AsString() == "SIM";
    }

    // Called by the application's event filter when the backup window goes.
    std::function<void()> backupWatch_;
    // The time spent in the presses of the backup window's "Gerar".
    double backupPress_ = 0;

  private:
    testsupport::InstallFolder install_;
    ui::MessageAnswerer boxes_;
    updater::TDataMdIbx dataModule_;
    dbc::TErrorHookProc previousHook_;
    std::unique_ptr<updater::TFRMFTP> main_;
};

// The saved change script pointed at `database`, with its CONNECT left
// without a password: isql takes it from its environment.
void WritePeerScript(const std::string& saved, const std::string& database,
                     const std::string& peer) {
    std::ifstream in(saved, std::ios::binary);
    std::ofstream out(peer, std::ios::binary);
    out << "SET NAMES WIN1252;\r\n";
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("CONNECT ")) {
            out << "CONNECT '127.0.0.1:" << database << "';\r\n";
            continue;
        }
        out << line << '\n';
    }
}

struct Figures {
    Phases ours, gbak;  // gbak: backup = gbak, compare = isql -x, run = isql -i
    long peak = 0, peakLimit = 0, masterSize = 0;
    long before = 0;  // the process's size as the step starts
    // The first step of the process: the later ones start from the memory
    // the allocator kept from the earlier ones.
    long firstPeak = 0, firstBefore = 0;
    bool updated = true;
    int peerFailures = 0;
    std::string rows;
    bench::MasterEdits edits;
};

// The number of statements isql reported as failed in `log`.
int FailedStatements(const std::string& log) {
    std::ifstream in(log);
    std::string line;
    int failed = 0;
    while (std::getline(in, line))
        failed += line.starts_with("Statement failed") ? 1 : 0;
    return failed;
}

Figures Measure(int tables, Store& store) {
    Figures f;
    const bench::GeneratedDatabase kept = bench::KeptDatabaseWithRows(tables, f.rows);
    const std::string stem = QV_BINARY_DIR "/bench/update-" + std::to_string(tables);
    const std::string master = stem + "-master.sql";
    f.edits = bench::WriteMaster(kept.script, master);
    f.masterSize = static_cast<long>(fs::file_size(master));
    f.peakLimit = 10 * f.masterSize + 100L * 1024 * 1024;
    bench::GeneratedDatabase work = kept;
    work.file = store.Database();
    const std::string peerScript = stem + "-isql-i.sql";

    auto peer = [&](Phases& p) {
        bench::CopyDatabase(kept.file, work.file);
        const std::string fbk = store.Path("GBAK/LOJA.FBK");
        p.backup = bench::Seconds([&] {
            if (bench::RunTool("gbak", {"-b", "-v", "-se", "127.0.0.1:service_mgr", work.file, fbk},
                               stem + "-gbak.log") != 0)
                throw std::runtime_error("gbak -b failed; see " + stem + "-gbak.log");
        });
        fs::remove(fbk);
        const std::string streamed = store.Path("GBAK/LOJA-stdout.FBK");
        p.streamed = bench::Seconds([&] {
            if (bench::RunTool("gbak", {"-b", "-se", "127.0.0.1:service_mgr", work.file, "stdout"},
                               streamed, stem + "-gbak-stdout.log") != 0)
                throw std::runtime_error("gbak -b ... stdout failed; see " + stem +
                                         "-gbak-stdout.log");
        });
        fs::remove(streamed);
        p.compare = bench::Seconds([&] { bench::IsqlExtract(work, stem + "-isql-x.sql"); });
        WritePeerScript(store.Path("UPDATE_SQL.TXT"), work.file, peerScript);
        p.run = bench::Seconds([&] {
            bench::RunIsql({"-q", "-ch", "WIN1252", "-i", peerScript}, stem + "-isql-i.log");
        });
        p.whole = p.backup + p.compare + p.run;
        f.peerFailures = FailedStatements(stem + "-isql-i.log");
    };
    auto ours = [&](Phases& p) {
        bench::CopyDatabase(kept.file, work.file);
        if (!bench::ResetPeak())
            throw std::runtime_error("the peak memory cannot be reset here");
        f.before = std::max(f.before, bench::Resident("VmRSS:"));
        f.updated = store.Step(master, p) && f.updated;
        f.peak = std::max(f.peak, bench::Resident("VmHWM:"));
    };

    // A first step warms the server's cache and saves the script isql runs.
    Phases warm;
    ours(warm);
    f.firstPeak = f.peak;
    f.firstBefore = f.before;
    std::vector<Phases> peers, own;
    for (int i = 0; i < 3; ++i) {
        peer(peers.emplace_back());
        ours(own.emplace_back());
    }
    f.ours = MedianPhases(own);
    f.gbak = MedianPhases(peers);
    fs::copy_file(store.Path("UPDATE_SQL.TXT"), stem + "-UPDATE_SQL.TXT",
                  fs::copy_options::overwrite_existing);
    return f;
}

void Report(int tables, const Figures& f) {
    const double mb = 1024.0 * 1024.0;
    std::printf("%5d tables (%s)%s\n", tables, f.rows.c_str(),
                f.updated ? "" : "  NOT UPDATED: see the logs");
    std::printf("  %-28s %8s %8s %6s %7s\n", "phase", "ours", "peer", "ratio", "target");
    auto row = [](const char* name, double ours, double peer, double target) {
        if (target <= 0) {
            std::printf("  %-28s %7.2fs %7.2fs %6.2f %7s\n", name, ours, peer, ours / peer, "-");
            return;
        }
        std::printf("  %-28s %7.2fs %7.2fs %6.2f %6.1fx%s\n", name, ours, peer, ours / peer, target,
                    ours / peer <= target ? "" : "  MISSED");
    };
    row("backup / gbak -b -v -se", f.ours.backup, f.gbak.backup, 1.2);
    row("backup / gbak -se stdout", f.ours.backup, f.gbak.streamed, 0);
    row("Gerar / gbak -se stdout", f.ours.streamed, f.gbak.streamed, 1.2);
    row("compare / isql-fb -x", f.ours.compare, f.gbak.compare, 1.0);
    row("run script / isql-fb -i", f.ours.run, f.gbak.run, 1.2);
    row("whole step / the three", f.ours.whole, f.gbak.whole, 2.5);
    std::printf(
        "  peak memory %.0f MB (%.0f MB before the step), limit %.0f MB (10 x master %.1f MB + "
        "100 MB)%s\n",
        f.peak / mb, f.before / mb, f.peakLimit / mb, f.masterSize / mb,
        f.peak <= f.peakLimit ? "" : "  MISSED");
    std::printf("  the process's first step: peak %.0f MB (%.0f MB before it)\n", f.firstPeak / mb,
                f.firstBefore / mb);
    std::printf(
        "  master edits: %d new columns, %d procedures, %d triggers, %d new tables, %d new "
        "views; statements isql-fb -i refused: %d\n",
        f.edits.columns, f.edits.procedures, f.edits.triggers, f.edits.tables, f.edits.views,
        f.peerFailures);
}

// Tells the store when the backup window goes.
class BackupWatch : public QObject {
  public:
    explicit BackupWatch(Store& store) : store_(store) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* backup = dynamic_cast<updater::TFrmBackupInterno*>(watched)) {
                QObject::connect(backup, &QObject::destroyed, this, [this] {
                    if (store_.backupWatch_)
                        store_.backupWatch_();
                });
                auto press = backup->BTGeraBack->OnClick;
                backup->BTGeraBack->OnClick = [this, press] {
                    const Clock::time_point start = Clock::now();
                    press();
                    store_.backupPress_ += Since(start);
                };
            }
        return false;
    }

  private:
    Store& store_;
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::vector<int> sizes;
    bool buildOnly = false;  // --build: only the kept databases
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--build")
            buildOnly = true;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {250};
    try {
        if (buildOnly) {
            for (int tables : sizes) {
                std::string rows;
                bench::KeptDatabaseWithRows(tables, rows);
                std::printf("%5d tables (%s)\n", tables, rows.c_str());
            }
            return 0;
        }
        Store store;
        BackupWatch watch(store);
        app.installEventFilter(&watch);
        std::vector<Figures> figures;
        for (int tables : sizes)
            figures.push_back(Measure(tables, store));
        for (std::size_t i = 0; i < sizes.size(); ++i)
            Report(sizes[i], figures[i]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_update: %s\n", e.what());
        return 1;
    }
    return 0;
}
