/*
 * Posts a user name and password to the credential page and reads the answer text in two ways:
 * authenticate returns the first character's code, and accepts parses the first line as a number.
 */
#include "core/service/CalinfoService.h"

#include "core/service/MakerWebService.h"

namespace brelvo {

QString CalinfoService::answer(const QString& username, const QString& password) {
    const HttpClient::Response response = MakerWebService::execute(MakerWebService::postCredentials(
        QString::fromLatin1(PATH), {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}}));
    return QString::fromUtf8(response.body);
}

int CalinfoService::authenticate(const QString& username, const QString& password) {
    const QString text = answer(username, password);
    // The result is the UTF-16 code of the first character, e.g. an answer "1" gives 49; an empty
    // body gives -1.
    return text.isEmpty() ? -1 : text.at(0).unicode();
}

bool CalinfoService::accepts(const QString& username, const QString& password) {
    bool ok = false;
    // Only the first line counts, and it is trimmed. "1\nOK" gives 1 and is accepted; "-3", "yes"
    // or a blank line fail the check.
    const qint64 value = answer(username, password).section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong(&ok);
    return ok && value > 0;
}

} // namespace brelvo
