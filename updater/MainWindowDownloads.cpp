// Downloads: every file goes through the download window.
#include "platform/shell/FileError.h"
#include "platform/shell/FileOperations.h"
#include "platform/shell/NoCasePath.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "updater/DownloadWindow.h"
#include "updater/MainWindow.h"

namespace updater {

namespace {

// A file that cannot be deleted (in use, say) is left where it is; the fetch
// that follows then sees it and fetches nothing.
void DeleteIfPossible(const std::string& path) {
    try {
        shell::DeleteFile(path);
    } catch (const shell::FileError&) {
    }
}

}  // namespace

bool TFRMFTP::BAIXAARQUIVO(const std::string& fileName, const std::string& localPath, bool force) {
    return DownloadLogged(BaseUrl + fileName, localPath, force);
}

bool TFRMFTP::DownloadLogged(const std::string& url, const std::string& localPath, bool force) {
    DownloadOk = false;
    Log("- Fazendo Download (Baixando) Arquivo. " + url + " - " + localPath);
    const bool fetch = force || !shell::FileExists(localPath);
    if (!fetch)
        return false;
    if (force)
        DeleteIfPossible(localPath);
    // Left in place, the file is not fetched: that is the reason then.
    const bool stuck = shell::FileExists(localPath);
    baixaarquivonet(url, localPath);
    if (DownloadOk) {
        Log(" - Download Concluído.");
    } else {
        std::string why = "o arquivo " + localPath + " não pôde ser apagado";
        if (!stuck && FFRMDOWNLOAD)
            why = FFRMDOWNLOAD->FailureReason;
        Log(" - Falha no Download. Motivo: " + why);
    }
    if (!force)
        LogText("");
    return DownloadOk;
}

void TFRMFTP::baixaarquivonet(const std::string& url, const std::string& localPath) {
    if (shell::FileExists(localPath))
        return;
    if (!FFRMDOWNLOAD)
        FFRMDOWNLOAD = ui::Application().CreateForm<TFFRMDOWNLOAD>();
    FFRMDOWNLOAD->EdURL->setText(ui::ToQString(url));
    FFRMDOWNLOAD->EDITDEST->setText(ui::ToQString(localPath));
    FFRMDOWNLOAD->Show();
    FFRMDOWNLOAD->bDownload->Click();
}

}  // namespace updater
