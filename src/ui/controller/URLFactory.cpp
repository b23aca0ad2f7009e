/*
 * Maps each named page to a full web address for the running product variant. Every enum value
 * indexes one row of ROWS, which holds the page's name and one path per variant. A null path means
 * that variant has no such page. join() puts the site root from hostUrl() in front of a path.
 * getURL() reads the product property to choose the column, so every lookup goes root, then row,
 * then column.
 */
#include "ui/controller/URLFactory.h"

#include "core/util/Endpoints.h"
#include "core/util/SystemProperties.h"

#include <array>

namespace brelvo {
namespace {

// One page. The field order matches the enum's order, and each path starts with a slash so that it
// can follow the bare root.
struct Row {
    const char* name;
    const char* calendar; // nullptr: the variant has no such page
    const char* zovadiv;
    const char* plugin;
};

// Rows must stay in the same order as URLFactory::Value, because the getters index this array by
// the enum's ordinal with no bounds check.
constexpr std::array<Row, 15> ROWS = {{
    {"APP_HOME", "/calendar/index.do", "/zovadiv/index.do", "/hub/index.do"},
    {"EVENT_DUPLICATION", "/calendar/howto_enable_duplication_removal.do",
     "/zovadiv/howto_enable_duplication_removal.do", nullptr},
    {"FAQ", "/calendar/faq.do", "/zovadiv/faq.do", "/hub/faq.do"},
    {"OUTLOOK_SYNC", "/calendar/howto_outlook_sync_tips.do", "/zovadiv/howto_outlook_sync_tips.do",
     "/hub/howto_outlook_sync_tips.do"},
    {"OUTLOOK_SYNC_VISTA", "/calendar/howto_vista_users.do", "/zovadiv/howto_vista_users.do",
     "/hub/howto_vista_users.do"},
    {"OUTLOOK_SYNC_THIRYBOXES", "/calendar/howto_sync_thirty_boxes.do", "/zovadiv/howto_sync_with_30_boxes.do",
     "/hub/howto_sync_with_30boxes.do"},
    {"CALENDAR_CLEANUP", "/calendar/howto_cleanup_calendars.do", "/zovadiv/howto_cleanup_connectors.do", nullptr},
    {"SUPPORT", "/calendar/support.do", "/zovadiv/support.do", "/hub/support.do"},
    {"LEGAL_TOS", "/terms.do", "/terms.do", "/terms.do"},
    {"LEGAL_PRIVACY", "/privacy.do", "/privacy.do", "/privacy.do"},
    {"ACCOUNT_SIGNUP", "/hub/index.do", "/hub/index.do", "/hub/index.do"},
    {"ACCOUNT_LOGIN", "/login.do", "/login.do", "/login.do"},
    {"BRELVO_HOME", "", "", ""},
    {"HUB_HOME", "/hub/index.do", "/hub/index.do", "/hub/index.do"},
    {"EVENT_DUP_FAQ", "/calendar/faq.do#faq3", "/zovadiv/faq.do#faq3", nullptr},
}};

QString join(const char* path) {
    // A null path becomes a null QString, which is how callers tell that the variant lacks the
    // page.
    if (!path) return QString();
    return URLFactory::hostUrl() + QString::fromLatin1(path);
}

} // namespace

QString URLFactory::hostUrl() {
    QString host = Endpoints::get(QString::fromLatin1(ENDPOINT));
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host;
}

QString URLFactory::getURL() const {
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    // A missing property yields a null text, as does any product name not matched exactly below.
    if (!product) return QString();
    if (*product == QLatin1String("Brelvo")) return getURLCalendar();
    if (*product == QLatin1String("Brelvo Vuzivad")) return getURLZovadiv();
    if (*product == QLatin1String("Brelvo Hub Plugin")) return getURLPlugin();
    return QString();
}

QString URLFactory::getURLCalendar() const { return join(ROWS[static_cast<size_t>(value_)].calendar); }
QString URLFactory::getURLZovadiv() const { return join(ROWS[static_cast<size_t>(value_)].zovadiv); }
QString URLFactory::getURLPlugin() const { return join(ROWS[static_cast<size_t>(value_)].plugin); }
QString URLFactory::name() const { return QString::fromLatin1(ROWS[static_cast<size_t>(value_)].name); }

QList<URLFactory> URLFactory::values() {
    QList<URLFactory> all;
    // Builds the list in row order, so the list position equals ordinal().
    for (size_t i = 0; i < ROWS.size(); ++i) all.append(URLFactory(static_cast<Value>(i)));
    return all;
}

// Linear, case-sensitive, exact match on the row names, which are unique. An unknown name gives
// nullopt.
std::optional<URLFactory> URLFactory::valueOf(const QString& name) {
    for (size_t i = 0; i < ROWS.size(); ++i)
        if (name == QLatin1String(ROWS[i].name)) return URLFactory(static_cast<Value>(i));
    return std::nullopt;
}

} // namespace brelvo
