/*
 * Looks up user-interface texts in an English properties bundle, read on first use from the
 * application directory. Each found text has <this_version> replaced by the product name.
 */
#include "ui/core/utilities/UiText.h"

#include "core/util/ApplicationLauncher.h"
#include "core/util/PropertiesFile.h"
#include "core/util/SystemProperties.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <log4cxx/logger.h>
#include <optional>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UiText");
QMutex mutex;
// The outer optional records whether a load was tried, and the inner one whether it succeeded. A
// failed load is therefore remembered and not retried until resetForTesting.
std::optional<std::optional<QMap<QString, QString>>> bundle;
} // namespace

QString UiText::get(const QString& key) {
    QMutexLocker lock(&mutex);
    if (!bundle) {
        bundle = PropertiesFile::loadUtf8(ApplicationLauncher::getBrelvoDirectory()
                                          + QStringLiteral("/messagebundle_en_US.properties"));
    }
    if (!*bundle) {
        LOG4CXX_ERROR(logger, "No resource bundle set.");
        return QString();
    }
    auto it = (*bundle)->constFind(key);
    if (it == (*bundle)->constEnd()) {
        LOG4CXX_WARN(logger, "Missing resource string: " << key.toStdString());
        return QString();
    }
    QString text = *it;
    // The product name comes from a system property, with the built-in name used when the property
    // is unset.
    text.replace(QStringLiteral("<this_version>"),
                 SystemProperties::get(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad")));
    return text;
}

void UiText::resetForTesting() {
    QMutexLocker lock(&mutex);
    bundle.reset();
}

} // namespace brelvo
