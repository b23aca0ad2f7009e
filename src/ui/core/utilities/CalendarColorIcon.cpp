/*
 * Paints a calendar colour swatch either onto a caller's painter or into a transparent 32 x 16
 * pixmap that icon() wraps. Each paint is serialised by the object's mutex.
 */
#include "ui/core/utilities/CalendarColorIcon.h"

#include <QMutexLocker>
#include <QPainter>

namespace brelvo {

void CalendarColorIcon::paintIcon(QPainter& painter, int x, int y) {
    QMutexLocker lock(&paintMutex_);
    painter.fillRect(x, y, getIconWidth(), getIconHeight(), color_);
}

QPixmap CalendarColorIcon::pixmap() {
    QPixmap pm(getIconWidth(), getIconHeight());
    // The pixmap starts transparent, so a colour with alpha below full shows through.
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    paintIcon(painter, 0, 0);
    return pm;
}

QIcon CalendarColorIcon::icon() { return QIcon(pixmap()); }

} // namespace brelvo
