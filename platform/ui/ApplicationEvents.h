#pragma once

#include <QObject>
#include <exception>
#include <functional>

namespace ui {

// A form's hook into the application-wide events: while it exists, its
// OnException receives every exception that escapes a handler.
class TApplicationEvents : public QObject {
  public:
    explicit TApplicationEvents(QObject* owner, const QString& name = {});
    ~TApplicationEvents() override;

    std::function<void(const std::exception&)> OnException;
};

}  // namespace ui
