/*
 * Reads and writes plain text on the system clipboard, and does nothing when no GUI application
 * object exists.
 */
#include "ui/core/utilities/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace brelvo {

std::optional<QString> SystemClipboard::get() {
    // A plain QCoreApplication has no clipboard, so the cast fails and the read gives none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

void SystemClipboard::setClipboard(const QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::clipboard()->setText(text);
}

} // namespace brelvo
