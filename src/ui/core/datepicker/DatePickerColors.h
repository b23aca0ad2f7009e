#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace brelvo {

// The platform colours the date pickers share: the chooser background, and the text
// colours of a readable and of an unreadable typed date (those of the set-up pages'
// progress and error messages).
namespace DatePickerColors {

inline QColor background() { return QGuiApplication::palette().color(QPalette::Window); }
inline QColor normalText() { return QColor(Qt::black); }
inline QColor errorText() { return QColor(Qt::red); }

} // namespace DatePickerColors
} // namespace brelvo
