/*
 * Runs the program's windows, modal or not, and passes Qt's close and activate events to guarded
 * handlers. ShowModal waits in a local event loop that modalLoop_ points to; SetModalResult stores
 * the result and closes the form, and closeEvent ends that loop once the close is accepted.
 */
#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"

namespace ui {

TForm::TForm(const QString& formName, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(formName);
}

TForm::~TForm() {
    if (modalLoop_)
        modalLoop_->quit();
}

void TForm::SetDialogClientSize(int width, int height) {
    // Changing the flags hides a visible window, so this belongs before the form is shown.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(width, height);
}

void TForm::Show() {
    show();
    raise();
}

TModalResult TForm::ShowModal() {
    modalResult_ = TModalResult::None;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    // A handler that runs during show() may already have closed the form. A quit() that comes
    // before exec() has no effect, so the loop must not be entered then.
    if (isVisible())
        loop.exec();
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
    // Closing by the window's own button sets no result, which counts as Cancel.
    if (modalResult_ == TModalResult::None)
        modalResult_ = TModalResult::Cancel;
    return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (modalLoop_ && result != TModalResult::None)
        close();
}

void TForm::closeEvent(QCloseEvent* event) {
    TCloseAction action = TCloseAction::Hide;
    // Stays true if the handler throws, because Guard swallows the exception and returns normally.
    bool failed = true;
    if (auto handler = OnClose) {
        Guard([&] {
            handler(action);
            failed = false;
        });
    } else {
        failed = false;
    }
    // A close handler that failed keeps the form open.
    if (failed || action == TCloseAction::None) {
        event->ignore();
        return;
    }
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
    // The main form ends the program whatever the action was, so Free does not release it here.
    if (Application().MainForm() == this)
        Application().Terminate();
    else if (action == TCloseAction::Free)
        Application().ReleaseForm(this);
}

void TForm::showEvent(QShowEvent* event) {
    // Centred once only, so a form that was moved keeps its place when shown again.
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (auto handler = OnActivate)
            Guard(handler);
    }
    return QWidget::event(event);
}

}  // namespace ui
