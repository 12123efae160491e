// Start-up sequence of the main window: two one-shot timers.
#include "MainWindow.h"
#include "Timer.h"

namespace updater {

void TFRMFTP::timerinicioTimer() {
    timerinicio->SetEnabled(false);
}

void TFRMFTP::TIMERSEQUENCIACREATETimer() {
    TIMERSEQUENCIACREATE->SetEnabled(false);
}

}  // namespace updater
