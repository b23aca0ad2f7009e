#include "core/service/CalinfoService.h"

#include "core/service/MakerWebService.h"

namespace brelvo {

int CalinfoService::authenticate(const QString& username, const QString& password) {
    const HttpClient::Response response = MakerWebService::execute(MakerWebService::postCredentials(
        QString::fromLatin1(PATH), {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}}));
    const QString text = QString::fromUtf8(response.body);
    return text.isEmpty() ? -1 : text.at(0).unicode();
}

} // namespace brelvo
