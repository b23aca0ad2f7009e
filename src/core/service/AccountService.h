#pragma once

#include "core/model/Account.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace brelvo {

// Downloads the Hub account that belongs to a Hub login from the maker's web service.
// The answer is a fixed XML document, checked field by field:
//   <account><accountType>BRELVO</accountType><login>…</login>
//            <userName>…</userName><password>(enciphered form)</password></account>
class AccountService {
public:
    static constexpr const char* PATH = "/DuskaneProvider/GetAccount.do";

    // The credentials travel in a POST body. Throws HttpException on connection
    // failures and error statuses, std::runtime_error when the answer is no account.
    static Account getAccountInformation(const QString& identifier, const QString& password);

    // Reads the answer document; throws std::runtime_error when it is not an account.
    static Account parseAccount(const QByteArray& document);
};

} // namespace brelvo
