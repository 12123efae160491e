#pragma once

// A backup window whose backup failed waits for the user: this closes it as
// the user would, checking every 100 ms while the timer lives.
#include <QTimer>

#include "platform/ui/Memo.h"
#include "updater/dbupdate/BackupWindow.h"

namespace testsupport {

inline void CloseFailedBackupWindows(QTimer& timer) {
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (updater::FrmBackupInterno &&
            updater::FrmBackupInterno->Memo1->Lines().contains(
                "Ocorreu um erro inesperado. O backup não foi concluído."))
            updater::FrmBackupInterno->close();
    });
    timer.start(100);
}

}  // namespace testsupport
