#pragma once

#include <QWidget>

class QLabel;
class QMovie;
class QTimer;

// The title of the launcher application, also the caption of its error box.
inline constexpr const char* kApplicationTitle = "Travendel Software";

// The launcher's splash window: after four seconds it makes sure of its desktop
// shortcut, moves a pending main executable into place, starts the main
// executable with its former size as the only argument, and closes a second
// later.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Panel1;
    QLabel* RxGIFAnimator1;
    QTimer* TimerInicia;
    QTimer* TimerFecha;

  public slots:
    // The launcher's work; raises what its file steps raise.
    void TimerIniciaTimer();
    void TimerFechaTimer();

  private:
    // Runs a timer handler; what escapes it goes to the standard error box.
    void Guarded(void (TForm1::*handler)());
    void ShowException(const QString& message);

    QMovie* movie_;
};
