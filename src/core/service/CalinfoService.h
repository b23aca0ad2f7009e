#pragma once

#include <QString>

namespace brelvo {

// Asks the maker's credential page whether a Hub user name and password are valid.
class CalinfoService {
public:
    static constexpr const char* PATH = "/brelvoCredential.jsp";

    // The code of the answer's first character (above 0 means accepted), -1 for an
    // empty answer. The credentials travel in a POST body, never in the address.
    // Throws HttpException on connection failures and error statuses.
    static int authenticate(const QString& username, const QString& password);

    // Whether the page accepts the credentials: its answer's first line is a whole number
    // above 0. A refusal ("0") or any other text is not an acceptance.
    // Throws HttpException on connection failures and error statuses.
    static bool accepts(const QString& username, const QString& password);

private:
    static QString answer(const QString& username, const QString& password);
};

} // namespace brelvo
