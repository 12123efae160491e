#include "updater/ZipWindow.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "platform/shell/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Timer.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/updater/support/RunningProgram.h"
#include "updater/MainWindow.h"

namespace {

using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::Shell;
using testsupport::Tree;
using testsupport::WriteFile;
using updater::TfrmZipMain;
namespace fs = std::filesystem;

class ZipWindowTest : public testing::Test {
  protected:
    ZipWindowTest() {
        shell::Settings settings;
        settings.InstallDir = dir_ / "install";
        shell::Settings::SetCurrent(settings);
        previousClock_ =
            ui::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
        main_ = std::make_unique<updater::TFRMFTP>();
        main_->timerinicio->SetEnabled(false);
        window_ = std::make_unique<TfrmZipMain>();
    }
    ~ZipWindowTest() override {
        window_.reset();
        main_.reset();
        ui::SetClock(previousClock_);
        shell::Settings::SetCurrent(shell::Settings{});
    }

    // A source tree whose big file spans several 64 KiB pieces, with nested
    // and empty folders; split into pieces of 64 KiB as `name`.zip.
    void MakeSplitArchive(const std::string& name) {
        WriteFile(dir_ / "src/sub/big.bin", testsupport::NoiseBytes(300000, 3));
        WriteFile(dir_ / "src/a.txt", "first file\r\n");
        WriteFile(dir_ / "src/d1/d2/f.txt", "deep");
        fs::create_directories(dir_ / "src/empty");
        Shell("cd " + Quote(dir_.path()) + " && zip -q -r -s 64k " + name + ".zip src");
        ASSERT_TRUE(fs::exists(dir_ / (name + ".z03")));
    }

    QStringList Appended() const { return main_->ReceiveServidor->Lines().mid(6); }

    QString StartLine(const std::string& archive, const std::string& folder) const {
        return QString::fromStdString("09:05:07 - Descompactando arquivo: " + archive +
                                      " - Para a Pasta: " + folder);
    }
    QString OkLine(const std::string& archive, const std::string& folder) const {
        return QString::fromStdString("09:05:07 - OK O arquivo: " + archive +
                                      " - Para a Pasta: " + folder + " - Foi descompactado");
    }

    // descompactaarquivozip must raise and log only its first line.
    void ExpectRefused(const std::string& archive, const std::string& folder) {
        main_->ReceiveServidor->Clear();
        EXPECT_ANY_THROW(main_->descompactaarquivozip(archive, folder));
        EXPECT_EQ(main_->ReceiveServidor->Lines(), QStringList{StartLine(archive, folder)});
        EXPECT_TRUE(window_->isVisible());
    }

    testsupport::ScratchFolder dir_{"zip-window"};
    ui::ClockFunction previousClock_;
    std::unique_ptr<updater::TFRMFTP> main_;
    std::unique_ptr<TfrmZipMain> window_;
};

// The visible buttons of `window` whose caption is `text`.
int VisibleButtons(const QWidget& window, const QString& text) {
    int count = 0;
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        count += button->isVisible() && button->text() == text ? 1 : 0;
    return count;
}

// While an archive unpacks the user sees the window on its extract page with
// the archive and the folder; a click on the other tab shows the page that
// packs, each page with a "..." button beside each of its fields.
TEST_F(ZipWindowTest, UnpackingShowsTheExtractPageAndTheOtherTabPacks) {
    MakeSplitArchive("x");
    const std::string target = dir_ / "out";
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (seen || !window_->isVisible())
            return;
        seen = true;
        EXPECT_EQ(window_->windowTitle(), "Zip");
        EXPECT_EQ(window_->PageControl1->tabText(window_->PageControl1->currentIndex()),
                  "Extract from archive");
        EXPECT_EQ(window_->eArcName->text().toStdString(), dir_ / "x.zip");
        EXPECT_EQ(window_->eUnpackDir->text().toStdString(), target);
        EXPECT_EQ(VisibleButtons(*window_, "Unpack Archive"), 1);
        EXPECT_EQ(VisibleButtons(*window_, "..."), 2);
    });
    look.start(0);
    main_->descompactaarquivozip(dir_ / "x.zip", target);
    EXPECT_TRUE(seen);

    window_->Show();
    QTabBar* tabs = window_->PageControl1->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Create archive");
    EXPECT_EQ(VisibleButtons(*window_, "Create Spanning Archive"), 1);
    EXPECT_EQ(VisibleButtons(*window_, "Unpack Archive"), 0);
    EXPECT_EQ(VisibleButtons(*window_, "..."), 2);
}

TEST_F(ZipWindowTest, ASplitArchiveUnpacksLikeTheOracle) {
    MakeSplitArchive("x");
    Shell("7zz x -y -o" + Quote(dir_ / "oracle") + " " + Quote(dir_ / "x.zip") + " >/dev/null");
    const std::string target = dir_ / "out";

    main_->descompactaarquivozip(dir_ / "x.zip", target);

    EXPECT_EQ(Tree(target), Tree(dir_ / "oracle"));
    EXPECT_EQ(ReadFile(target + "/src/sub/big.bin"), ReadFile(dir_ / "src/sub/big.bin"));
    EXPECT_TRUE(fs::is_directory(target + "/src/empty"));
    EXPECT_EQ(Appended(),
              (QStringList{StartLine(dir_ / "x.zip", target), OkLine(dir_ / "x.zip", target)}));
    EXPECT_EQ(window_->eArcName->text().toStdString(), dir_ / "x.zip");
    EXPECT_EQ(window_->eUnpackDir->text().toStdString(), target);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->ProgressBar1->value(), 0);
}

TEST_F(ZipWindowTest, MissingOrDamagedPiecesRaise) {
    MakeSplitArchive("x");
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> damage;
    };
    const std::vector<Case> cases = {
        {"missing middle piece", [](const std::string& f) { fs::remove(f + "/x.z02"); }},
        {"truncated piece",
         [](const std::string& f) {
             fs::resize_file(f + "/x.z02", fs::file_size(f + "/x.z02") / 2);
         }},
        {"corrupted byte",
         [](const std::string& f) {
             std::string bytes = ReadFile(f + "/x.z02");
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
             WriteFile(f + "/x.z02", bytes);
         }},
        {"no archive at all", [](const std::string& f) { fs::remove(f + "/x.zip"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir_ / c.name;
        fs::create_directories(folder);
        for (const char* piece : {"x.z01", "x.z02", "x.z03", "x.z04", "x.zip"})
            if (fs::exists(dir_ / piece))
                fs::copy_file(dir_ / piece, folder + "/" + piece);
        c.damage(folder);
        ExpectRefused(folder + "/x.zip", folder + "/out");
    }
}

TEST_F(ZipWindowTest, ExistingFilesAreReplacedReadOnlyOnesTooAndFoldersCreated) {
    WriteFile(dir_ / "pack/folder/file.txt", "new contents");
    fs::create_directories(dir_ / "pack/folder/empty/inner");
    Shell("cd " + Quote(dir_ / "pack") + " && zip -q -r ../single.zip folder");
    const std::string target = dir_ / "out";
    WriteFile(target + "/folder/file.txt", "old");
    fs::permissions(target + "/folder/file.txt", fs::perms::owner_read);

    main_->descompactaarquivozip(dir_ / "single.zip", target);

    EXPECT_EQ(ReadFile(target + "/folder/file.txt"), "new contents");
    EXPECT_TRUE(fs::is_directory(target + "/folder/empty/inner"));
    EXPECT_EQ(Appended().last(1), QStringList{OkLine(dir_ / "single.zip", target)});
}

TEST_F(ZipWindowTest, ASecondPressDuringAnExtractionIsRefused) {
    MakeSplitArchive("x");
    const std::string target = dir_ / "out";
    // The extraction lets events through; the user presses the button again.
    QTimer::singleShot(0, window_.get(),
                       [this] { QTest::mouseClick(window_->btnUnpack, Qt::LeftButton); });

    main_->descompactaarquivozip(dir_ / "x.zip", target);

    EXPECT_EQ(Appended(), (QStringList{StartLine(dir_ / "x.zip", target),
                                       "09:05:07 - Erro: the archive is already being worked on\r",
                                       "", OkLine(dir_ / "x.zip", target)}));
    EXPECT_EQ(ReadFile(target + "/src/sub/big.bin"), ReadFile(dir_ / "src/sub/big.bin"));
}

TEST_F(ZipWindowTest, ARunningProgramIsNotReplaced) {
    WriteFile(dir_ / "pack/bin/prog", "a new version");
    Shell("cd " + Quote(dir_ / "pack") + " && zip -q -r ../update.zip bin");
    const std::string target = dir_ / "out";
    fs::create_directories(target + "/bin");
    testsupport::RunningProgram running(target + "/bin/prog");

    try {
        main_->descompactaarquivozip(dir_ / "update.zip", target);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("being used by another process"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ReadFile(target + "/bin/prog"), ReadFile("/bin/sleep"));
    EXPECT_EQ(Appended(), QStringList{StartLine(dir_ / "update.zip", target)});
}

TEST_F(ZipWindowTest, EntriesLeavingTheTargetAreRefusedAndWriteNothing) {
    const std::string outside = dir_ / "outside";
    fs::create_directories(outside);
    const std::pair<const char*, std::string> cases[] = {
        {"climbs", "z.writestr('../evil','x')\n"},
        {"absolute", "z.writestr(zipfile.ZipInfo('" + outside + "/evil'),'x')\n"},
    };
    for (const auto& [name, entries] : cases) {
        SCOPED_TRACE(name);
        const std::string archive = dir_ / (std::string(name) + ".zip");
        testsupport::MakeArchive(archive, entries);
        const std::string target = dir_ / ("target/" + std::string(name));
        ExpectRefused(archive, target);
        EXPECT_FALSE(fs::exists(dir_ / "target/evil"));
        EXPECT_FALSE(fs::exists(outside + "/evil"));
        EXPECT_FALSE(fs::exists(target + "/ok.txt"));
    }
}

TEST_F(ZipWindowTest, SpanningButtonBuildsAnArchiveThatUnpacksAgain) {
    WriteFile(dir_ / "src/a.txt", "alpha");
    WriteFile(dir_ / "src/sub/b.bin", testsupport::NoiseBytes(100000, 5));
    window_->Show();
    window_->PageControl1->setCurrentWidget(window_->TabSheet1);
    window_->eSrcDir->setText(QString::fromStdString(dir_ / "src/*.*"));
    window_->eDstDir->setText(QString::fromStdString(dir_ / "packed.zip"));
    QTest::mouseClick(window_->btnSpanning, Qt::LeftButton);

    EXPECT_FALSE(window_->isVisible());
    Shell("7zz t " + Quote(dir_ / "packed.zip") + " >/dev/null");
    main_->descompactaarquivozip(dir_ / "packed.zip", dir_ / "unpacked");
    EXPECT_EQ(Tree(dir_ / "unpacked"), Tree(dir_ / "src"));
}

TEST_F(ZipWindowTest, DialogButtonsFillTheirEditsAndCancelChangesNothing) {
    WriteFile(dir_ / "chosen.zip", "any");
    fs::create_directories(dir_ / "folder");
    struct Case {
        ui::TButton* button;
        QFileDialog* dialog;
        ui::TEdit* edit;
        std::string choice;
    };
    const Case cases[] = {
        {window_->Button3, window_->OpenDialog1, window_->eSrcDir, dir_ / "chosen.zip"},
        {window_->Button4, window_->SaveDialog1, window_->eDstDir, dir_ / "new.zip"},
        {window_->Button5, window_->OpenDialog1, window_->eArcName, dir_ / "chosen.zip"},
        {window_->Button6, window_->FolderDialog1, window_->eUnpackDir, dir_ / "folder"},
    };
    window_->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.edit->setText("before");
        for (const bool accept : {false, true}) {
            QTimer::singleShot(0, c.dialog, [&] {
                if (accept) {
                    // The user types the name and presses OK.
                    auto* name = c.dialog->findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromStdString(c.choice));
                    static_cast<QDialog*>(c.dialog)->accept();  // as the OK button does
                }
                if (c.dialog->isVisible()) {
                    EXPECT_FALSE(accept) << "the dialog refused the choice";
                    c.dialog->reject();
                }
            });
            QTest::mouseClick(c.button, Qt::LeftButton);
            EXPECT_EQ(c.edit->text().toStdString(), accept ? c.choice : "before");
        }
    }
}

}  // namespace
