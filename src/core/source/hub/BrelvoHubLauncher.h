#pragma once

#include <QString>

namespace brelvo {

// Opens the Hub administration page of the maker's web site in the web browser for one
// calendar, signed in by the user name and a key: the password enciphered twice, the
// second time keyed by the current time text of the maker's server, so the password
// itself never appears in the address. Nothing is opened when the server time cannot
// be fetched. The key never reaches the log.
class BrelvoHubLauncher {
public:
    BrelvoHubLauncher() = delete;

    static void launchHub(const QString& userName, const QString& password, const QString& calendarAddress);

    // The launch address for a key (form-encoded over ISO-8859-1).
    static QString buildLaunchAddress(const QString& userName, const QString& key, const QString& calendarAddress);

private:
    // The first line of the server-time page; null on any failure.
    static QString getServerTimeString();
    static QString getEncryptedPassword(const QString& password);
};

} // namespace brelvo
