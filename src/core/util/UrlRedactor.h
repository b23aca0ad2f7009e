#pragma once

#include <QString>

namespace brelvo {

// Makes an address safe to log or show: drops user name and password, replaces the
// query, the fragment, "$e=" tails and private-feed tokens by "***".
class UrlRedactor {
public:
    static QString redact(const QString& address);
};

} // namespace brelvo
