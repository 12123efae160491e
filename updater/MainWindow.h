#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/net/IcmpPing.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QPainter;

namespace ui {
class TApplicationEvents;
class TButton;
class TClientDataSet;
class TDBGrid;
class TEdit;
class TImageList;
class TMemo;
class TPanel;
class TRadioGroup;
class TStatusBar;
class TTimer;
struct TColumn;
}  // namespace ui

namespace updater {

class TAuditConnection;
class TCloudConnection;
class TCloudQuery;
class TFileListBox;
class TIBDatabase;
class TIBTransaction;

// The yes/no values of both lists; every comparison on them is exact.
inline constexpr char Sim[] = "SIM";
inline constexpr char Nao[] = "NAO";

// The updater's main window (form FRMFTP): the operation log, the list of
// update volumes (CDS), the cloud summary, the list of local databases
// (ClientDataSet1) and the advanced host choice. Its handlers are spread over
// MainWindow*.cpp, one file per part of its work.
class TFRMFTP : public ui::TForm {
  public:
    TFRMFTP();
    ~TFRMFTP() override;

    // Components, named as in the form. Every one is owned by the window.
    ui::TPanel* Panel2;
    ui::TMemo* ReceiveServidor;
    ui::TPanel* Panel3;
    ui::TClientDataSet* CDS;
    ui::TDBGrid* DBGrid1;
    ui::TPanel* Panel5;
    ui::TPanel* Panel1;
    ui::TClientDataSet* ClientDataSet1;
    ui::TDBGrid* DBGrid2;
    ui::TPanel* Panel4;
    ui::TButton* BtnAtualizaGeral;
    ui::TButton* BitBtn1;
    QGroupBox* groupadvanced;
    QLabel* Label1;
    ui::TEdit* EditHost;
    ui::TRadioGroup* RadioGroup1;
    ui::TButton* BitBtn2;
    ui::TStatusBar* StatusBar1;
    ui::TApplicationEvents* ApplicationEvents1;
    ui::TImageList* ImageDbGrid;
    ui::TTimer* timerinicio;
    ui::TTimer* TIMERSEQUENCIACREATE;
    // Connections and lists of the start-up sequence and the audit databases.
    TCloudConnection* ZOnLine;
    TCloudQuery* ZQuery1;
    net::IcmpPing IdIcmpClient1;
    TIBDatabase* IBDatabase1;
    TIBTransaction* IBTransaction1;
    TFileListBox* FileListBox1;
    TAuditConnection* ZConnectionAuditoria;
    // The port on which the status bar looks for the local Firebird server.
    int FirebirdServerPort = 3050;

    // Operation log (MainWindowLog.cpp): a line of the time of day and the
    // message, or a line as given (no time; empty separators).
    void Log(const QString& message);
    void Log(const std::string& message);
    void Log(const char* message);
    void LogText(const QString& line);
    void LogText(const std::string& line);
    void LogText(const char* line);

    // Window handlers (MainWindow.cpp).
    void FormCreate();
    void FormClose(ui::TCloseAction& action);
    void ApplicationEvents1Exception(const std::exception& e);
    void RadioGroup1Click();
    void EditHostExit();
    void BitBtn1Click();

    // Status pictures of the grids (MainWindowGrids.cpp).
    void DBGrid1DrawColumnCell(QPainter& canvas, const QRect& rect, int dataCol,
                               const ui::TColumn& column);
    void DBGrid2DrawColumnCell(QPainter& canvas, const QRect& rect, int dataCol,
                               const ui::TColumn& column);

    // Start-up sequence (MainWindowStartup.cpp).
    void timerinicioTimer();
    void TIMERSEQUENCIACREATETimer();
    // True when the host answers a ping; logs what it does (MainWindowPing.cpp).
    bool oPING(const std::string& host);
    // True when a TCP connection to host:port opens (MainWindowPing.cpp).
    bool serverisrunning(const std::string& host, int port);

    // Audit databases (MainWindowAudit.cpp).
    void conectaauditoria(const std::string& nome, const std::string& ip);
    // Lets the database server, which may run as another user, write a
    // database file this program put in place; logs who must be able to
    // write it when the folder does not allow that.
    void ShareWithDatabaseServer(const std::string& path);
    bool temtabela(const std::string& table);
    bool VERIFICACAMPOEXISTE(const std::string& table, const std::string& column);

    // Downloads through the download window (MainWindowDownloads.cpp).
    bool BAIXAARQUIVO(const std::string& fileName, const std::string& localPath, bool force);
    // What BAIXAARQUIVO does for a full address; every download of the
    // program goes through here, so each one logs its request, its result
    // and, when it failed, why.
    bool DownloadLogged(const std::string& url, const std::string& localPath, bool force);

    // Unpacking through the ZIP window (MainWindowUnpack.cpp).
    void descompactaarquivozip(const std::string& archive, const std::string& folder);

    // Update sequence (MainWindowUpdate.cpp).
    void BtnAtualizaGeralClick();
    void BAIXAPRINCIPAL();

    // Database step (MainWindowDatabases.cpp).
    void atualizabancos();
    void BitBtn2Click();

  private:
    // One transfer through the download window, logging nothing: only
    // DownloadLogged calls it.
    void baixaarquivonet(const std::string& url, const std::string& localPath);
    void CreateComponents();
    void LayOut();
    void AddInitialLogText();
    // Empties the local database list and reruns the start-up sequence.
    void RestartWithNewHost();
    void DrawStatusPicture(QPainter& canvas, const QRect& rect, bool yes);
};

// Unit-level state of the main window, process-wide.
extern TFRMFTP* FRMFTP;
extern std::string BaseUrl;
extern bool DownloadOk;
extern std::int32_t DownloadExpectedSize;
extern std::int32_t CloudVolumeCount;
extern std::int32_t CloudMetadataSize;
extern std::int32_t CloudExeSize;
extern std::string CloudVersion;
extern std::int32_t ReadyForDatabaseUpdate;

}  // namespace updater
