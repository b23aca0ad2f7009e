#include "core/util/Endpoints.h"

#include "core/util/InstallationProperties.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace brelvo {
namespace {

// Built-in defaults, one row per outside service.
const QHash<QString, QString>& defaults() {
    static const QHash<QString, QString> table = {
        // uikit: the maker's web site, root of every page of URLFactory; also the one
        // host of the maker's web services (upgrade check, usage report, credential
        // check, account look-up).
        {QStringLiteral("brelvo.website"), QStringLiteral("http://www.brelvo.com")},
        // values: the Hub's address prefixes for the web and the webcal scheme. The Hub
        // client signs in with Basic authentication, so its default is https.
        {QStringLiteral("hub.host"), QStringLiteral("https://hub.brelvo.com")},
        {QStringLiteral("hub.webcal"), QStringLiteral("webcal://hub.brelvo.com")},
        // hub: the Hub's pages on the maker's web site (server time, administration page
        // that receives the enciphered key, images).
        {QStringLiteral("hub.pages"), QStringLiteral("https://www.brelvo.com")},
        // engine: reachability test of the Google source kind (the home page only).
        {QStringLiteral("google.home"), QStringLiteral("http://www.google.com/")},
        // services: the host of Google's calendar feeds (no scheme); an address holding
        // it followed by "/calendar/feeds/" is a Google calendar address.
        {QStringLiteral("google.calendar.host"), QStringLiteral("www.google.com")},
        // Google connector: the scheme of the calendar feeds (tokens never travel in the
        // clear) and the sign-in service that trades a login and password for a token.
        {QStringLiteral("google.calendar.scheme"), QStringLiteral("https")},
        {QStringLiteral("google.login"), QStringLiteral("https://www.google.com/accounts/ClientLogin")},
        // uikit: the 30 Boxes service's public home page, linked from an information balloon.
        {QStringLiteral("thirtyboxes.home"), QStringLiteral("http://30boxes.com/")},
        // 30 Boxes connector: the web API's base address (scheme and host; every call
        // goes to "/api/api.php" on it).
        {QStringLiteral("thirtyboxes.api"), QStringLiteral("https://30boxes.com")},
        // Settings service: reachability probe.
        {QStringLiteral("online.probe"), QStringLiteral("http://www.google.com/")},
        // shell: the web-analytics service that receives the usage reports.
        {QStringLiteral("analytics"), QStringLiteral("http://www.google-analytics.com")},
        // Facebook publishing: the social network's REST server.
        {QStringLiteral("facebook.rest"), QStringLiteral("https://api.facebook.com/restserver.php")},
        // wizards: the social network's web site, whose pages the Facebook wizard opens.
        {QStringLiteral("facebook.site"), QStringLiteral("http://www.facebook.com")},
        // outlook (contact editor): the public web map whose search page shows an address.
        {QStringLiteral("map.search"), QStringLiteral("http://maps.google.com")},
    };
    return table;
}

QMutex mutex;
QHash<QString, QString> overrides;

QString environmentName(const QString& name) {
    QString env = name.toUpper();
    env.replace(QLatin1Char('.'), QLatin1Char('_'));
    env.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral("BRELVO_ENDPOINT_") + env;
}

} // namespace

QString Endpoints::get(const QString& name) {
    {
        QMutexLocker lock(&mutex);
        auto it = overrides.constFind(name);
        if (it != overrides.constEnd()) return *it;
    }
    const QByteArray env = qgetenv(environmentName(name).toLocal8Bit().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString setting = InstallationProperties::get(QStringLiteral("endpoint.") + name);
    if (!setting.isEmpty()) return setting;
    return defaults().value(name);
}

void Endpoints::setForTesting(const QString& name, const QString& value) {
    QMutexLocker lock(&mutex);
    overrides.insert(name, value);
}

void Endpoints::resetForTesting() {
    QMutexLocker lock(&mutex);
    overrides.clear();
}

} // namespace brelvo
