#pragma once

#include <QString>
#include <string>

namespace ui {

// Texts of the system are bytes: UTF-8 from our own sources, but database and
// server messages may arrive in an 8-bit code page. They are shown as UTF-8
// when they are valid UTF-8, else byte for byte as Latin-1, so nothing is lost.
QString ToQString(const std::string& bytes);
std::string ToStdString(const QString& text);  // UTF-8

}  // namespace ui
