#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/ui/MessageBox.h"

class QEventLoop;

namespace ui {

enum class TCloseAction { None, Hide, Free };

// A window of the program. Its components are child objects named after
// them (findChild<T*>(name) finds them); its handlers run under the guard.
// Closing the application's main form ends the program.
class TForm : public QWidget {
  public:
    explicit TForm(const QString& formName, QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // A fixed-size dialog-style window with the given client area, centred on
    // the screen when it is first shown.
    void SetDialogClientSize(int width, int height);

    void Show();  // shows without waiting
    // Shows the form application-modal and returns when it is closed.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);

    // OnClose decides what closing does: Hide (the default), Free (an
    // application-owned form is freed) or None (the form stays open).
    std::function<void(TCloseAction&)> OnClose;
    std::function<void()> OnActivate;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    bool centred_ = false;
    TModalResult modalResult_ = TModalResult::None;
    QEventLoop* modalLoop_ = nullptr;
};

}  // namespace ui
