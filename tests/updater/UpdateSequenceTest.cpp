// The update button end to end: a real file server on 127.0.0.1 with signed
// files, split archives made by Info-ZIP, the real launcher.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/shell/NoCasePath.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "tests/updater/support/UpdateFixture.h"
#include "updater/MainWindow.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

const char* const kQuestion =
    "Foram registradas muitas falhas ao tentar fazer o download, quer cancelar a atualização?";
const char* const kRefused = "Não posso atualizar o banco de dados";

class UpdateSequenceTest : public testsupport::UpdateFixture {
  protected:
    // A new main program large enough for three pieces of 64 KiB.
    std::string NewProgram() const { return MainProgram("started.txt", 200000); }

    std::string Volume(const std::string& name) const {
        return std::string("/files/ultimaatualizacao/") + name;
    }
    // The database step with an empty local list: it only checks the archive.
    void PublishDatabaseStep() {
        updater::CloudMetadataSize = PublishMetadata("CREATE TABLE T (A INTEGER);\n");
    }

    bool HasLine(const QString& line) const { return Appended().contains(line); }
    bool HasLineEndingWith(const QString& tail) const {
        for (const QString& l : Appended())
            if (l.endsWith(tail))
                return true;
        return false;
    }
};

// The archive's entry is writable by anyone (mode 0777) and the user's
// umask shuts everyone else out: in the installation, which its group may
// write, what the update makes is the group's to write too (a second
// desktop user of the group updates next time) and never others'.
TEST_F(UpdateSequenceTest, MissingMainExecutableIsFetchedSwappedAndStartedByTheLauncher) {
    const testsupport::UmaskScope umask(077);
    Publish("/files/DLLs/xmlsec/libxml2.dll", "libxml2 bytes");  // the other client files fail
    const std::string program = NewProgram();
    ASSERT_EQ(PublishVolumes({{"TRAVENDELSOFT.099", program}}, 0777), 3);
    updater::CloudExeSize = static_cast<std::int32_t>(program.size());
    PublishDatabaseStep();
    PublishLauncher();

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(ReadFile(InstallFile("libxml2.dll")), "libxml2 bytes");
    EXPECT_FALSE(fs::exists(InstallFile("iconv.dll")));
    EXPECT_TRUE(ReadFile(InstallFile("TRAVENDELSOFT.EXE")) == program);
    EXPECT_FALSE(fs::exists(InstallFile("TESTEATUA.EXE")));
    const auto mode = [](const std::string& path) {
        return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask);
    };
    EXPECT_EQ(mode(InstallFile("TRAVENDELSOFT.EXE")), 0775u);
    EXPECT_EQ(mode(InstallFile("Travendel.exe")), 0775u);
    EXPECT_EQ(mode(InstallFile("libxml2.dll")), 0664u);
    struct stat install {};
    struct stat work {};
    ASSERT_EQ(::stat(installDir.c_str(), &install), 0);
    ASSERT_EQ(::stat(InstallFile("ATUALIZA").c_str(), &work), 0);
    EXPECT_EQ(work.st_mode & 07777, 02775u);
    EXPECT_EQ(work.st_gid, install.st_gid);
    for (const auto& entry : fs::directory_iterator(InstallFile("ATUALIZA")))
        EXPECT_EQ(mode(entry.path().string()), 0664u) << entry.path();
    // Every volume once: the first retry pass finds them all complete.
    for (const char* name : {"travendelsoft1.zip", "travendelsoft1.z01", "travendelsoft1.z02"})
        EXPECT_EQ(Requests(Volume(name)), 1) << name;
    ui::TClientDataSet& cds = *w->CDS;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        EXPECT_EQ(cds.FieldByName("BAIXADO").AsString(), "SIM");
        EXPECT_EQ(
            cds.FieldByName("TAMANHO").AsInteger(),
            static_cast<std::int32_t>(VolumeBytes(cds.FieldByName("NOME2").AsString()).size()));
        EXPECT_EQ(cds.FieldByName("TAMANHO_DISCO").AsInteger(),
                  cds.FieldByName("TAMANHO").AsInteger());
    }
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 1);
    EXPECT_TRUE(boxes.Requests().empty());

    // Both shortcuts, then the launcher, which starts the new main executable
    // with its size.
    const std::string launcherEntry = ReadFile(DesktopEntry("Travendel Software"));
    EXPECT_NE(launcherEntry.find("Exec=" + InstallFile("Travendel.exe")), std::string::npos)
        << launcherEntry;
    EXPECT_NE(ReadFile(DesktopEntry("Atualizar o Sistema Travendel"))
                  .find("Exec=" + InstallFile("QUORVANE.EXE")),
              std::string::npos);
    ASSERT_TRUE(WaitForFile(InstallFile("started.txt"), 20000));
    EXPECT_EQ(ReadFile(InstallFile("started.txt")), std::to_string(program.size()));

    const QStringList lines = Appended();
    const auto at = [&](const QString& l) { return lines.indexOf(l); };
    const QString t = "09:05:07";
    EXPECT_TRUE(HasLineEndingWith(" - Falha no Download. Motivo: o servidor respondeu HTTP 404"));
    ASSERT_GE(at(t + " - Criando estrutura de pastas..."), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(at(t + " - Criando ambiente de trabalho..."),
              at(t + " - Criando estrutura de pastas...") + 1);
    EXPECT_EQ(at(t + " - Iniciando atualização..."),
              at(t + " - Criando ambiente de trabalho...") + 1);
    EXPECT_LT(at(t + " - Iniciando atualização..."),
              at(t + " - Criando atalhos na área de trabalho"));
    EXPECT_LT(at(t + " - Criando atalhos na área de trabalho"),
              at(t + " - Atualização do Banco de Dados."));
    EXPECT_EQ(lines.back(), t + " - Fim do processo, desconectado do Servidor.");
}

// The host edit stays editable while the handler lets messages through; each
// fetch uses the text it holds at that moment.
TEST_F(UpdateSequenceTest, TheLauncherComesFromTheHostTheEditHoldsWhenItIsFetched) {
    PlaceClientFiles();
    PublishLauncher();
    const QString otherHost = QString::fromStdString(http.Url("/outro"));
    WhenLogged(" - Criando estrutura de pastas...", [&] { w->EditHost->setText(otherHost); });
    w->BtnAtualizaGeral->setEnabled(true);

    QTest::mouseClick(w->BtnAtualizaGeral, Qt::LeftButton);

    EXPECT_TRUE(HasLine("09:05:07- Fazendo Download (Baixando) Arquivo. " + otherHost +
                        "/files/ferramentas/Travendel.exe - " +
                        QString::fromStdString(InstallFile("Travendel.exe"))))
        << Appended().join('\n').toStdString();
    EXPECT_EQ(Requests("/files/ferramentas/Travendel.exe"), 0);
}

TEST_F(UpdateSequenceTest, AMainExecutableOfTheCloudSizeIsKeptAndTheDatabaseStepRuns) {
    PlaceClientFiles();
    const std::string current = MainProgram("started.txt", 100);
    WriteFile(InstallFile("travendelsoft.exe"), current);  // any case of its name
    fs::permissions(InstallFile("travendelsoft.exe"), fs::perms(0755));
    updater::CloudExeSize = static_cast<std::int32_t>(current.size());
    PublishVolumes({{"TRAVENDELSOFT.099", NewProgram()}});
    PublishDatabaseStep();

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(RequestsUnder("/files/ultimaatualizacao/travendelsoft1"), 0);
    EXPECT_EQ(ReadFile(InstallFile("travendelsoft.exe")), current);
    EXPECT_TRUE(
        HasLine("09:05:07 - NÃO É NECESSÁRIO ATUALIZAR O ARQUIVO [TRAVENDELSOFT.EXE], O "
                "TAMANHO DO ARQUIVO É IDENTICO AO TAMANHO INFORMADO NA NUVEM"));
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 1);
    EXPECT_TRUE(HasLine("09:05:07 - Atualização do Banco de Dados."));
    EXPECT_TRUE(
        HasLine("09:05:07 - Chamando atualizador e mandando comparar as duas estruturas..."));
    EXPECT_EQ(Requests("/files/ultimaatualizacao/metadata1.zip"), 1);
    EXPECT_TRUE(boxes.Requests().empty());
    // The launcher could not be fetched: no shortcut to it, nothing started.
    EXPECT_FALSE(fs::exists(DesktopEntry("Travendel Software")));
    EXPECT_TRUE(fs::exists(DesktopEntry("Atualizar o Sistema Travendel")));
    EXPECT_FALSE(WaitForFile(InstallFile("started.txt"), 500));
}

TEST_F(UpdateSequenceTest, ManyFailedPassesAskAfterEachPassAndYesCancelsEvenAfterSuccess) {
    PlaceClientFiles();
    const std::string old = MainProgram("started.txt", 10);
    WriteFile(InstallFile("TRAVENDELSOFT.EXE"), old);
    fs::permissions(InstallFile("TRAVENDELSOFT.EXE"), fs::perms(0755));
    const std::string program = NewProgram();
    updater::CloudExeSize = static_cast<std::int32_t>(program.size());
    PublishVolumes({{"TRAVENDELSOFT.099", program}});
    PublishLauncher();
    // The first pass and eleven retry passes fail; the twelfth completes.
    FailNext(Volume("travendelsoft1.z01"), 12);
    boxes.Queue(ui::TModalResult::No);   // after the eleventh failed retry pass
    boxes.Queue(ui::TModalResult::Yes);  // after the pass that completed everything

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(Requests(Volume("travendelsoft1.z01")), 13);
    EXPECT_EQ(Requests(Volume("travendelsoft1.zip")), 1);
    ASSERT_EQ(boxes.Texts(), (QStringList{kQuestion, kQuestion, "Abortado.", kRefused}));
    const ui::TMessageRequest& question = boxes.Requests()[0];
    EXPECT_EQ(question.caption, "Resposta Requerida");
    EXPECT_EQ(question.buttons, ui::TMsgButtons::YesNo);
    EXPECT_EQ(question.icon, ui::TMsgIcon::Question);
    EXPECT_EQ(question.defaultButton, ui::TModalResult::No);

    // Nothing unpacked, the old executable kept, no database step.
    EXPECT_FALSE(shell::FileExists(InstallFile("ATUALIZA/TRAVENDELSOFT.099")));
    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), old);
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 0);
    EXPECT_FALSE(HasLine("09:05:07 - Atualização do Banco de Dados."));
    // The launcher is still fetched, linked and started; it starts the old one.
    EXPECT_TRUE(fs::exists(DesktopEntry("Travendel Software")));
    ASSERT_TRUE(WaitForFile(InstallFile("started.txt"), 20000));
    EXPECT_EQ(ReadFile(InstallFile("started.txt")), std::to_string(old.size()));
}

TEST_F(UpdateSequenceTest, AnArchiveWithoutTheNewExecutableRefusesTheDatabaseStep) {
    PlaceClientFiles();
    WriteFile(InstallFile("TRAVENDELSOFT.EXE"), "old executable");
    updater::CloudExeSize = 999;
    PublishVolumes({{"OUTRO.TXT", "not the executable"}});

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(ReadFile(InstallFile("ATUALIZA/OUTRO.TXT")), "not the executable");
    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), "old executable");
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 0);
    EXPECT_EQ(boxes.Texts(), QStringList{kRefused});
    EXPECT_TRUE(HasLine("09:05:07 - Fim do processo, desconectado do Servidor."));
}

TEST_F(UpdateSequenceTest, ADamagedPieceEndsTheHandlerWithTheUnpackingError) {
    PlaceClientFiles();
    updater::CloudExeSize = 1;
    PublishVolumes({{"TRAVENDELSOFT.099", NewProgram()}});
    std::string piece = VolumeBytes("travendelsoft1.z01");
    for (std::size_t i = 1000; i < 3000; ++i)
        piece[i] = static_cast<char>(piece[i] ^ 0x5a);
    Publish(Volume("travendelsoft1.z01"), piece);  // signed: only the archive is damaged
    PublishLauncher();
    w->BtnAtualizaGeral->setEnabled(true);

    QTest::mouseClick(w->BtnAtualizaGeral, Qt::LeftButton);

    const QStringList lines = Appended();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("09:05:07 - Erro: "))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.back(), "");
    EXPECT_FALSE(fs::exists(InstallFile("TRAVENDELSOFT.EXE")));
    EXPECT_FALSE(HasLine("09:05:07 - Criando atalhos na área de trabalho"));
    EXPECT_FALSE(fs::exists(DesktopEntry("Atualizar o Sistema Travendel")));
    EXPECT_EQ(Requests("/files/ferramentas/Travendel.exe"), 0);
    EXPECT_TRUE(boxes.Requests().empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(updater::FRMFTP, w.get());
}

TEST_F(UpdateSequenceTest, ARunningMainExecutableStopsTheUpdateSilently) {
    PlaceClientFiles();
    auto running = testsupport::RunAsProgram(InstallFile("TRAVENDELSOFT.EXE"));
    const std::string before = ReadFile(InstallFile("TRAVENDELSOFT.EXE"));
    PublishVolumes({{"TRAVENDELSOFT.099", NewProgram()}});
    PublishLauncher();
    w->BtnAtualizaGeral->setEnabled(true);

    QTest::mouseClick(w->BtnAtualizaGeral, Qt::LeftButton);

    EXPECT_EQ(boxes.Texts(),
              QStringList{"ERRO, PROVAVELMENTE O ARQUIVO " + QString::fromStdString(installDir) +
                          "/TRAVENDELSOFT.EXE ESTÁ ABERTO."});
    EXPECT_TRUE(Appended().isEmpty());
    EXPECT_TRUE(w->BtnAtualizaGeral->isEnabled());
    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), before);
    EXPECT_FALSE(fs::exists(InstallFile("TESTEATUA.EXE")));
    EXPECT_EQ(RequestsUnder("/files/"), 0);
    EXPECT_FALSE(fs::exists(desktopDir));
    EXPECT_TRUE(w->isVisible());
}

// The new executable takes the old one's place in one step: an old one in
// use, or a copy that fails, leaves it exactly as it was.
TEST_F(UpdateSequenceTest, TheOldExecutableInUseAtTheSwapKeepsItsPlace) {
    PlaceClientFiles();
    WriteFile(InstallFile("TRAVENDELSOFT.EXE"), "old executable");
    updater::CloudExeSize = static_cast<std::int32_t>(NewProgram().size());
    PublishVolumes({{"TRAVENDELSOFT.099", NewProgram()}});
    // Opened by another program after the lock test, while the volumes come.
    std::optional<testsupport::ChildProcess> holder;
    WhenLogged("Fazendo Download (Baixando) Arquivo. " + QString::fromStdString(http.Url("")),
               [&] { holder.emplace(testsupport::HoldOpen(InstallFile("TRAVENDELSOFT.EXE"))); });

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(boxes.Texts(), (QStringList{"FALHA GERAL ATUALIZANDO TRAVENDELSOFT.EXE, NAO "
                                          "CONSEGUI APAGAR O ARQUIVO VELHO PRA POR O NOVO NO "
                                          "LUGAR.",
                                          kRefused}));
    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), "old executable");
    EXPECT_TRUE(ReadFile(InstallFile("ATUALIZA/TRAVENDELSOFT.099")) == NewProgram());
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 0);
}

TEST_F(UpdateSequenceTest, AFailedCopyKeepsTheOldExecutableAndIsLogged) {
    PlaceClientFiles();
    WriteFile(InstallFile("TRAVENDELSOFT.EXE"), "old executable");
    updater::CloudExeSize = static_cast<std::int32_t>(NewProgram().size());
    PublishVolumes({{"TRAVENDELSOFT.099", NewProgram()}});
    // Once unpacked, no file of the new executable's size can be written any
    // more (as on a full volume; root passes permissions, not this limit).
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    WhenLogged(" - OK O arquivo: ", [&] {
        const rlimit small{100000, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    const auto installEntries = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(installDir))
            names.insert(e.path().filename().string());
        return names;
    };

    const bool terminated = ClickUpdateUntilTerminate();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    ASSERT_TRUE(terminated);

    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), "old executable");
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 0);
    EXPECT_EQ(boxes.Texts(), QStringList{kRefused});
    const QStringList lines = Appended();
    const int error = lines.indexOf(QRegularExpression("^09:05:07 - Erro: .+\r$"));
    ASSERT_GE(error, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[error + 1], "");
    // No half-written copy left beside it.
    EXPECT_EQ(installEntries(),
              (std::set<std::string>{"ATUALIZA", "DADOS", "TRAVENDELSOFT.EXE", "iconv.dll",
                                     "libeay32.dll", "libxml2.dll", "libxmlsec.dll", "libxslt.dll",
                                     "travendelsoft.ini", "zlib1.dll"}));
}

// A replayed older release (validly signed, but not the size the cloud
// announces) is not swapped in: otherwise every run would update again.
TEST_F(UpdateSequenceTest, ANewExecutableOfAnotherSizeThanTheCloudsIsRefused) {
    PlaceClientFiles();
    WriteFile(InstallFile("TRAVENDELSOFT.EXE"), "old executable");
    const std::string older = MainProgram("started.txt", 150000);
    updater::CloudExeSize = static_cast<std::int32_t>(NewProgram().size());
    PublishVolumes({{"TRAVENDELSOFT.099", older}});

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), "old executable");
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 0);
    EXPECT_EQ(boxes.Texts(), QStringList{kRefused});
    EXPECT_TRUE(HasLineEndingWith(
        "] não corresponde ao tamanho informado na nuvem. O executável não foi trocado. Nuvem: [" +
        QString::number(NewProgram().size()) + "] Arquivo em disco: [" +
        QString::number(older.size()) + "]"));
}

// The lock test asks the sharing rules instead of moving the main executable
// away, so nothing is ever parked under TESTEATUA.EXE; one left by an older
// updater that was killed in its lock test comes back first.
TEST_F(UpdateSequenceTest, TheLockTestNeverMovesTheMainExecutable) {
    PlaceClientFiles();
    const std::string current = MainProgram("started.txt", 1000);
    WriteFile(InstallFile("TESTEATUA.EXE"), current, 0755);
    updater::CloudExeSize = static_cast<std::int32_t>(current.size());
    PublishDatabaseStep();
    bool mainSeenDuringTest = true;
    WhenLogged(" - Criando estrutura de pastas...", [&] {
        mainSeenDuringTest = fs::exists(InstallFile("TRAVENDELSOFT.EXE")) &&
                             !fs::exists(InstallFile("TESTEATUA.EXE"));
    });

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_TRUE(mainSeenDuringTest);
    EXPECT_EQ(ReadFile(InstallFile("TRAVENDELSOFT.EXE")), current);
    EXPECT_FALSE(fs::exists(InstallFile("TESTEATUA.EXE")));
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 1);  // the size matched: nothing fetched
    EXPECT_EQ(RequestsUnder("/files/ultimaatualizacao/travendelsoft1"), 0);
}

}  // namespace
