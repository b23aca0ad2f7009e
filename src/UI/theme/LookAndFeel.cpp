#include "UI/theme/LookAndFeel.h"

#include <QApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("LookAndFeel");
QMutex mutex;
QString installed;

// Gives widgets named "plainbutton…" the theme's plain-button style: the style sheet
// selects them by this property, as a component name is the only way a widget asks
// for a special style.
class ThemeStyle : public QProxyStyle {
public:
    explicit ThemeStyle(QStyle* base) : QProxyStyle(base) {}
    void polish(QWidget* widget) override {
        if (widget->objectName().startsWith(QLatin1String("plainbutton")))
            widget->setProperty("rvStyle", QStringLiteral("plainbutton"));
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;
};

} // namespace

QString LookAndFeel::styleSheet() const {
    QFile file(QString::fromLatin1(STYLE_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LOG4CXX_ERROR(logger, "Style file " << STYLE_FILE << " not found.");
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

bool LookAndFeel::install(QApplication& app) const {
    if (!isSupported()) {
        LOG4CXX_WARN(logger, "Look and feel " << getName().toStdString() << " is not supported here");
        return false;
    }
    app.setStyle(new ThemeStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    app.setPalette(palette());
    app.setStyleSheet(styleSheet());
    QMutexLocker lock(&mutex);
    installed = getID();
    return true;
}

QString LookAndFeel::installedID() {
    QMutexLocker lock(&mutex);
    return installed;
}

void LookAndFeel::resetForTesting() {
    QMutexLocker lock(&mutex);
    installed.clear();
}

} // namespace brelvo
