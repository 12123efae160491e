// The operation log of the main window: lines are only ever appended.
#include "platform/shell/Settings.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Text.h"
#include "updater/MainWindow.h"

namespace updater {

// The time of day goes directly in front of the text with no separator, so callers begin their
// messages with " - ". The two overloads below only convert and end here.
void TFRMFTP::Log(const QString& message) {
    ReceiveServidor->Add(ui::TimeOfDayText() + message);
}

void TFRMFTP::Log(const std::string& message) {
    Log(ui::ToQString(message));
}

// A string literal could convert to either QString or std::string; this exact match settles which
// overload is called.
void TFRMFTP::Log(const char* message) {
    Log(ui::ToQString(message));
}

// Adds the line without a time, for text that continues an entry; an empty string gives a blank
// spacer line.
void TFRMFTP::LogText(const QString& line) {
    ReceiveServidor->Add(line);
}

void TFRMFTP::LogText(const std::string& line) {
    LogText(ui::ToQString(line));
}

void TFRMFTP::LogText(const char* line) {
    LogText(ui::ToQString(line));
}

// Handlers that catch an exception themselves also call this directly, so those errors look the
// same in the log.
void TFRMFTP::ApplicationEvents1Exception(const std::exception& e) {
    Log(" - Erro: " + std::string(e.what()) + "\r");
    LogText("");
}

void TFRMFTP::AddInitialLogText() {
    const std::string installDir = shell::Settings::Current().InstallDir;
    for (const char* line : {
             "ESTE PROGRAMA ATUALIZA O SISTEMA TRAVENDEL. ",
             "RECOMENDO QUE VOCÊ:",
             "*SAIA DO SISTEMA TRAVENDEL EM TODOS OS COMPUTADORES.",
             "*FECHE QUALQUER APLICATIVO DA TRAVENDEL QUE ESTEJA USANDO O BANCO DE DADOS ",
             "*FECHE TAMBÉM OS OUTROS PROGRAMAS DA TRAVENDEL QUE USAM O BANCO DE DADOS.",
         })
        LogText(line);
    LogText("*FAÇA UMA CÓPIA DE SEGURANÇA DA PASTA COMPLETA DO SISTEMA [" + installDir +
            "] ANTES.");
}

}  // namespace updater
