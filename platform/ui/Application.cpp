/*
 * Holds the owned forms and modules, runs Qt's event loop and routes exceptions that escape
 * handlers. Adopt takes components in creation order and makes the first TForm the main form;
 * without one, Run skips the loop, destroys what is owned and returns 0. HandleException passes an
 * error to one events object, or to a message box when none has a handler.
 */
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <algorithm>
#include <iostream>

#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Text.h"

namespace ui {

TApplication& Application() {
    static TApplication app;
    return app;
}

void ProcessPendingMessages() {
    QCoreApplication::processEvents();
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    QCoreApplication::setApplicationName(title);
}

void TApplication::Adopt(std::unique_ptr<QObject> component) {
    if (!mainForm_)
        mainForm_ = dynamic_cast<TForm*>(component.get());
    owned_.push_back(std::move(component));
}

int TApplication::Run() {
    int code = 0;
    if (mainForm_) {
        mainForm_->show();
        code = QCoreApplication::exec();
    }
    DestroyForms();
    return code;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::ReleaseForm(TForm* form) {
    if (form == mainForm_)
        return;  // freed when the loop ends
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [form](const auto& owned) { return owned.get() == form; });
    if (it == owned_.end())
        return;
    // The pointer gives up ownership before its slot is erased, so the form is not deleted here. A
    // form can therefore release itself from its own handler.
    it->release()->deleteLater();
    owned_.erase(it);
}

void TApplication::DestroyForms() {
    // Popping from the back lets a destructor still use components created earlier.
    while (!owned_.empty())
        owned_.pop_back();
    mainForm_ = nullptr;
}

void TApplication::HandleException(const std::exception& e) noexcept {
    if (dynamic_cast<const EAbort*>(&e))
        return;
    try {
        // Newest first; objects without a handler are passed over.
        for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
            if ((*it)->OnException) {
                (*it)->OnException(e);
                return;
            }
        }
        ShowException(e);
    } catch (const std::exception& inner) {
        // Nothing may leave a noexcept function, so a failing handler or box ends up on stderr.
        std::cerr << "exception in the exception handler: " << inner.what() << '\n';
    } catch (...) {
        std::cerr << "exception in the exception handler\n";
    }
}

void TApplication::ShowException(const std::exception& e) {
    MessageBox(ToQString(e.what()), title_, TMsgButtons::Ok, TMsgIcon::Error);
}

void TApplication::AddEvents(TApplicationEvents* events) {
    events_.push_back(events);
}

void TApplication::RemoveEvents(TApplicationEvents* events) {
    std::erase(events_, events);
}

}  // namespace ui
