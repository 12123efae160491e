/*
 * Routes message and question boxes through one replaceable handler. ShowMessage adds the
 * application's title and calls MessageBox, which packs a request for ShowMessageBox; that calls
 * the installed handler or, when the slot is empty, ShowQMessageBox. The latter translates the
 * request into Qt's values, waits for the user and translates the pressed button back.
 */
#include "platform/ui/MessageBox.h"

#include <QMessageBox>
#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/Text.h"

namespace ui {

namespace {

// Built at first use, so a handler can be installed even during static initialisation. It starts
// empty, which selects the QMessageBox.
TMessageHandler& Slot() {
    static TMessageHandler handler;
    return handler;
}

QMessageBox::StandardButton ToStandard(TModalResult result) {
    switch (result) {
        case TModalResult::Ok:
            return QMessageBox::Ok;
        case TModalResult::Cancel:
            return QMessageBox::Cancel;
        case TModalResult::Yes:
            return QMessageBox::Yes;
        case TModalResult::No:
            return QMessageBox::No;
        case TModalResult::None:
            break;
    }
    return QMessageBox::NoButton;
}

// Takes the plain int that QMessageBox::exec returns; a button with no counterpart gives None.
TModalResult FromStandard(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return TModalResult::Ok;
        case QMessageBox::Yes:
            return TModalResult::Yes;
        case QMessageBox::No:
            return TModalResult::No;
        case QMessageBox::Cancel:
            return TModalResult::Cancel;
        default:
            return TModalResult::None;
    }
}

QMessageBox::StandardButtons ToStandard(TMsgButtons buttons) {
    switch (buttons) {
        case TMsgButtons::Ok:
            return QMessageBox::Ok;
        case TMsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case TMsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case TMsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only with a value outside the enum.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToStandard(TMsgIcon icon) {
    switch (icon) {
        case TMsgIcon::Information:
            return QMessageBox::Information;
        case TMsgIcon::Warning:
            return QMessageBox::Warning;
        case TMsgIcon::Error:
            return QMessageBox::Critical;
        case TMsgIcon::Question:
            return QMessageBox::Question;
        case TMsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

TModalResult ShowQMessageBox(const TMessageRequest& request) {
    QMessageBox box(ToStandard(request.icon), request.caption, request.text,
                    ToStandard(request.buttons));
    // With None no default is set, and QMessageBox picks one itself.
    if (request.defaultButton != TModalResult::None)
        box.setDefaultButton(ToStandard(request.defaultButton));
    // exec() runs a nested event loop, so timers and other events are still handled while the box
    // is open. Escape counts as Cancel where that button exists, as No in a Yes/No box and as Ok
    // in a box with Ok alone.
    return FromStandard(box.exec());
}

}  // namespace

TMessageHandler SetMessageHandler(TMessageHandler handler) {
    // The old handler is moved out to the caller, who can put it back later, as MessageAnswerer
    // does in its destructor. Nested replacements must therefore be undone in reverse order.
    return std::exchange(Slot(), std::move(handler));
}

TModalResult ShowMessageBox(const TMessageRequest& request) {
    // The handler is called in place, not copied, so it must not install another one while it
    // runs.
    const TMessageHandler& handler = Slot();
    return handler ? handler(request) : ShowQMessageBox(request);
}

void ShowMessage(const QString& text) {
    MessageBox(text, Application().Title(), TMsgButtons::Ok);
}

void ShowMessage(const std::string& text) {
    ShowMessage(ToQString(text));
}

void ShowMessage(const char* text) {
    ShowMessage(ToQString(text));
}

TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                        TMsgIcon icon, TModalResult defaultButton) {
    return ShowMessageBox(TMessageRequest{text, caption, buttons, icon, defaultButton});
}

}  // namespace ui
