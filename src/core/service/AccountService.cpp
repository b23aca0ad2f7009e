/*
 * Fetches an account from the maker's web service and turns the XML answer into an Account.
 * getAccountInformation posts the credentials through MakerWebService and hands the answer body to
 * parseAccount. parseAccount checks the document, the root name, the account type and the login in
 * that order, and throws through refuse at the first one that fails. User name and password are
 * optional and become empty strings when absent.
 */
#include "core/service/AccountService.h"

#include "core/service/MakerWebService.h"

#include <pugixml.hpp>

namespace brelvo {
namespace {

// Returns nullopt only when the element is absent; an element that is present but empty gives an
// empty string, so callers must still check for empty text.
std::optional<QString> childText(const pugi::xml_node& root, const char* name) {
    const pugi::xml_node node = root.child(name);
    if (!node) return std::nullopt;
    return QString::fromUtf8(node.text().get());
}

// Every parse failure leaves as a std::runtime_error with the same prefix, so callers can catch
// one type; the reason is appended, e.g. "...not an account: no login".
[[noreturn]] void refuse(const char* why) { throw std::runtime_error(std::string("The account service's answer is not an account: ") + why); }

} // namespace

Account AccountService::parseAccount(const QByteArray& document) {
    pugi::xml_document doc;
    // Default parsing: no DOCTYPE processing, no entity expansion beyond the predefined ones.
    const pugi::xml_parse_result parsed = doc.load_buffer(document.constData(), static_cast<size_t>(document.size()),
                                                          pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed) refuse("malformed XML");
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "account") refuse("unexpected root element");
    const auto typeName = childText(root, "accountType");
    if (!typeName) refuse("no account type");
    // The name is trimmed before lookup, so whitespace around the type name inside the element is
    // accepted.
    const auto type = accountTypeFromName(typeName->trimmed());
    if (!type) refuse("unknown account type");
    const auto login = childText(root, "login");
    // A login that is only whitespace counts as missing, and the stored login is the trimmed text.
    if (!login || login->trimmed().isEmpty()) refuse("no login");

    Account account;
    account.setAccountType(*type);
    account.setLogin(login->trimmed());
    account.setUserName(childText(root, "userName").value_or(QString()));
    account.setEncryptedPassword(childText(root, "password").value_or(QString()));
    return account;
}

Account AccountService::getAccountInformation(const QString& identifier, const QString& password) {
    const HttpClient::Response response = MakerWebService::execute(MakerWebService::postCredentials(
        QString::fromLatin1(PATH), {{QStringLiteral("identifier"), identifier}, {QStringLiteral("password"), password}}));
    return parseAccount(response.body);
}

} // namespace brelvo
