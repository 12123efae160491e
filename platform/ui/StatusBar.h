#pragma once

#include <QFrame>
#include <QString>
#include <vector>

class QLabel;

namespace ui {

// A status bar of panels with fixed widths; the last one takes what is left.
class TStatusBar : public QFrame {
  public:
    TStatusBar(QWidget* parent, const QString& name, const std::vector<int>& panelWidths);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);

  private:
    std::vector<QLabel*> panels_;  // owned by this widget
};

}  // namespace ui
