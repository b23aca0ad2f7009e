#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

namespace brelvo {

// The kinds of token that Validator checks, each with its regular expression.
enum class TokenType : int { EMAIL, PHONE_NUMBER, POSTAL_CODE, MINUTES, HOURS, YEAR, ALIAS, NAME, PROXY_HOST, URL };

QString getName(TokenType type);
QList<TokenType> tokenTypeValues();
std::optional<TokenType> tokenTypeFromName(const QString& name);
// The expression as written (none for URL, which is checked by parsing).
std::optional<QString> getPattern(TokenType type);
// The expression compiled once for whole-text matching; none for URL.
const QRegularExpression* getRegex(TokenType type);

} // namespace brelvo
