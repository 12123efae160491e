#pragma once

#include <QFrame>
#include <QString>

namespace ui {

// A raised panel with a centred caption; it may hold other controls.
class TPanel : public QFrame {
  public:
    TPanel(QWidget* parent, const QString& name, const QString& caption = {}, bool bold = false);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
};

}  // namespace ui
