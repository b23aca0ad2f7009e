#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The maker's web pages by name, one path per product variant. The site root comes
// from the endpoints table ("brelvo.website"), so tests and private installations can
// move it.
class URLFactory {
public:
    enum Value {
        APP_HOME, EVENT_DUPLICATION, FAQ, OUTLOOK_SYNC, OUTLOOK_SYNC_VISTA, OUTLOOK_SYNC_THIRYBOXES,
        CALENDAR_CLEANUP, SUPPORT, LEGAL_TOS, LEGAL_PRIVACY, ACCOUNT_SIGNUP, ACCOUNT_LOGIN, BRELVO_HOME,
        HUB_HOME, EVENT_DUP_FAQ
    };

    static constexpr const char* ENDPOINT = "brelvo.website";

    constexpr URLFactory(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }
    constexpr int ordinal() const { return static_cast<int>(value_); }

    // The address for the running variant (system property "brelvo.product"); a null
    // text for an unknown variant or a page the variant does not have.
    QString getURL() const;
    QString getURLCalendar() const;
    QString getURLZovadiv() const;
    QString getURLPlugin() const;
    QString name() const;

    // The site root: an http address without path or trailing slash.
    static QString hostUrl();
    static QList<URLFactory> values();
    static std::optional<URLFactory> valueOf(const QString& name);

private:
    Value value_;
};

} // namespace brelvo
