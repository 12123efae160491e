#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <string>

namespace ui {

// A memo written by the program: lines are added at the end and kept exactly
// as given. A carriage return at the end of a line stays part of that line
// (it is not shown); a text with line breaks (CR LF or LF) adds one line per
// part.
class TMemo : public QPlainTextEdit {
  public:
    TMemo(QWidget* parent, const QString& name);

    void Add(const QString& text);
    void Add(const std::string& text);
    void Add(const char* text);
    void Clear();

    const QStringList& Lines() const { return lines_; }
    int Count() const { return static_cast<int>(lines_.size()); }
    // Every line followed by CR LF.
    QString Text() const;

    // While updating, additions are not shown; EndUpdate shows them all.
    void BeginUpdate();
    void EndUpdate();

    // Batched, the lines added between two frames are shown together at the
    // next frame, in one change of the text, instead of one repaint each;
    // Lines() has them at once. Flush shows what waits.
    void SetBatched(bool batched);
    void Flush();

  private:
    static QString Shown(const QString& line);
    void Show(const QStringList& parts);

    QStringList lines_;
    int updating_ = 0;
    bool batched_ = false;
    QStringList pending_;
    QTimer frame_;
};

}  // namespace ui
