#pragma once

#include <QString>
#include <functional>
#include <string>

namespace ui {

enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMsgIcon { None, Information, Warning, Error, Question };
enum class TModalResult { None, Ok, Cancel, Yes, No };

struct TMessageRequest {
    QString text;
    QString caption;
    TMsgButtons buttons = TMsgButtons::Ok;
    TMsgIcon icon = TMsgIcon::None;
    TModalResult defaultButton = TModalResult::None;  // None: the first button
};

// The one seam of every message and question box. The default handler shows
// a QMessageBox and waits; tests install their own (see MessageAnswerer.h).
using TMessageHandler = std::function<TModalResult(const TMessageRequest&)>;

// Installs `handler` (an empty one restores the QMessageBox); returns the
// handler installed before.
TMessageHandler SetMessageHandler(TMessageHandler handler);

TModalResult ShowMessageBox(const TMessageRequest& request);

// A box with the text, an OK button and the application's title as caption.
void ShowMessage(const QString& text);
void ShowMessage(const std::string& text);
void ShowMessage(const char* text);

// A box with the given caption, buttons, icon and default button.
TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                        TMsgIcon icon = TMsgIcon::None,
                        TModalResult defaultButton = TModalResult::None);

}  // namespace ui
