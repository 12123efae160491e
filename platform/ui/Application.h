#pragma once

// Errors: the window layer raises ui::EDatabaseError (platform/ui/Field.h) and silent ui::EAbort.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

class TForm;
class TApplicationEvents;

// The application object of the window layer: its title, the forms and data
// modules it owns,
// the application-wide exception handler and the message loop. A QApplication
// must exist before any form is created.
class TApplication {
  public:
    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Creates a form or data module owned by the application; the first
    // form becomes the main form.
    template <class F, class... Args>
    F* CreateForm(Args&&... args) {
        auto component = std::make_unique<F>(std::forward<Args>(args)...);
        F* raw = component.get();
        Adopt(std::move(component));
        return raw;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until the main form
    // closes or Terminate is called; then frees what it owns, last created
    // first.
    int Run();
    void Terminate();
    // Frees an application-owned form once control is back in the loop; a
    // form that the application does not own is left to its owner.
    void ReleaseForm(TForm* form);
    void DestroyForms();

    // An exception that escaped a handler: logged by the OnException of the
    // last registered TApplicationEvents, else shown in an error box. EAbort
    // is dropped. Never throws.
    void HandleException(const std::exception& e) noexcept;
    void ShowException(const std::exception& e);

    void AddEvents(TApplicationEvents* events);
    void RemoveEvents(TApplicationEvents* events);

  private:
    void Adopt(std::unique_ptr<QObject> component);

    QString title_;
    std::vector<std::unique_ptr<QObject>> owned_;
    TForm* mainForm_ = nullptr;
    std::vector<TApplicationEvents*> events_;
};

TApplication& Application();

// One pass of the message pump: lets the window system handle what is pending.
void ProcessPendingMessages();

}  // namespace ui
