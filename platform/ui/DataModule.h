#pragma once

#include <QObject>
#include <QString>

namespace ui {

// A container of non-visual components (connections and the like), named
// like a form and owned by the application.
class TDataModule : public QObject {
  public:
    explicit TDataModule(const QString& name, QObject* owner = nullptr) : QObject(owner) {
        setObjectName(name);
    }
};

}  // namespace ui
