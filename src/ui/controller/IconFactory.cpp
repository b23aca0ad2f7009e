/*
 * Maps each image constant to a name and a resource path and loads the image behind it. ROWS is
 * indexed by the constant's numeric value, so path(), name(), values() and valueOf() all read the
 * same table and a row's position has to match its constant. loadImage() prefers the resource file
 * at the exact path and otherwise renders an SVG with the same stem, sized from the numbers in the
 * name; getIconURL() picks the file in the same order. Nothing is cached: each call reads or
 * renders again.
 */
#include "ui/controller/IconFactory.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <array>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("IconFactory");

// One catalogue row: the constant's name as text and its path below IMAGE_ROOT, both static
// strings.
struct Row {
    // Spelled as the constant is, and matched exactly by valueOf().
    const char* name;
    // Relative to IMAGE_ROOT; its stem and size suffix also locate and size the SVG fallback.
    const char* path;
};

// Row i belongs to the constant with value i, so a new row goes where its constant sits. The size
// suffix of each file name also sizes its SVG fallback: check_8.png gives 8 x 8,
// about_bg_290x360.png gives 290 x 360, datechooser_16x13.png gives 16 x 13. Two names may share a
// file, as TOOLBAR_ADD_ACCOUNT and TOOLBAR_NEW_ACCOUNT do.
constexpr std::array<Row, IconFactory::COUNT> ROWS = {{
    {"NEW_ACCOUNT", "accounts/add_16.png"},
    {"ACCOUNT_CHECKBOX", "accounts/check_8.png"},
    {"DELETE_ACCOUNT", "accounts/delete_16.png"},
    {"EDIT_ACCOUNT", "accounts/edit_16.png"},
    {"ABOUT_DIALOG_BACKGROUND", "backgrounds/about_bg_290x360.png"},
    {"WIZARD_LEFTPANEL", "backgrounds/wizard_leftpanel_48x365.png"},
    {"CALENDAR_WIZARD_APPS_LEFTPANEL", "backgrounds/calendar_apps_leftpanel_171x324.png"},
    {"CALENDAR_WIZARD_LEFTPANEL", "backgrounds/calendar_wizard_leftpanel_171x324.png"},
    {"ZOVADIV_WIZARD_LEFTPANEL", "backgrounds/zovadiv_wizard_leftpanel_171x324.png"},
    {"MONTHVIEW_NEXTMONTH_DAYBOX", "backgrounds/blue_repeat_144x132.gif"},
    {"TOAST_POPUP_BACKGROUND", "backgrounds/toast_bg_250x180.png"},
    {"FACEBOOK_ADD_APPLICATION", "backgrounds/fb_add_application_190x94.png"},
    {"ADD_SOURCE_16", "calendar/add_source_16.png"},
    {"ADD_SOURCE_24", "calendar/add_source_24.png"},
    {"DELETE_CALENDAR_16", "calendar/delete_16.png"},
    {"DELETE_CALENDAR_24", "calendar/delete_24.png"},
    {"OPEN_CALENDAR_16", "calendar/open_16.png"},
    {"OPEN_CALENDAR_24", "calendar/open_24.png"},
    {"CALENDAR_NOT_SHARED_16", "calendar/not_shared_16.png"},
    {"CALENDAR_NOT_SHARED_24", "calendar/not_shared_24.png"},
    {"CALENDAR_FB_DISABLED_16", "calendar/facebook_disabled_16.png"},
    {"CALENDAR_FB_DISABLED_24", "calendar/facebook_disabled_24.png"},
    {"CALENDAR_WARNING", "calendar/warning_16.png"},
    {"CALENDAR_GOOGLE_16", "calendar/cal_google_16.png"},
    {"CALENDAR_GOOGLE_24", "calendar/cal_google_24.png"},
    {"CALENDAR_HUB_16", "calendar/cal_hub_16.png"},
    {"CALENDAR_HUB_24", "calendar/cal_hub_24.png"},
    {"CALENDAR_ICAL_16", "calendar/cal_ical_16.png"},
    {"CALENDAR_ICAL_24", "calendar/cal_ical_24.png"},
    {"CALENDAR_LOCAL_16", "calendar/cal_local_16.png"},
    {"CALENDAR_LOCAL_24", "calendar/cal_local_24.png"},
    {"CALENDAR_OUTLOOK_16", "calendar/cal_outlook_16.png"},
    {"CALENDAR_OUTLOOK_24", "calendar/cal_outlook_24.png"},
    {"CALENDAR_SYNCCAL_16", "calendar/cal_sync_16.png"},
    {"CALENDAR_SYNCCAL_24", "calendar/cal_sync_24.png"},
    {"CALENDAR_THIRTYBOXES_16", "calendar/cal_thirtyboxes_16.png"},
    {"CALENDAR_THIRTYBOXES_24", "calendar/cal_thirtyboxes_24.png"},
    {"CALENDAR_APPLEICAL_16", "calendar/cal_appleical_16.png"},
    {"CALENDAR_APPLEICAL_24", "calendar/cal_appleical_24.png"},
    {"CALENDAR_SHARE_16", "calendar/cal_share_16.png"},
    {"CALENDAR_SHARE_24", "calendar/cal_share_24.png"},
    {"CALENDAR", "calendar/cal_16.png"},
    {"CALBROWSER_NEWCAL_24", "calbrowser/newcal_24.png"},
    {"CALBROWSER_NEWCAL_32", "calbrowser/newcal_32.png"},
    {"CALBROWSER_NEWFILTER_16", "calbrowser/newfilter_16.png"},
    {"CALBROWSER_NEWFILTER_16_HOVER", "calbrowser/newfilter_hover_16.png"},
    {"CALBROWSER_NEWFILTER_24", "calbrowser/newfilter_24.png"},
    {"CALBROWSER_NEWFOLDER_16", "calbrowser/newfolder_16.png"},
    {"CALBROWSER_NEWFOLDER_24", "calbrowser/newfolder_24.png"},
    {"CALBROWSER_CLEAR", "calbrowser/clear_16.png"},
    {"CALBROWSER_CLEAR_HOVER", "calbrowser/clear_hover_16.png"},
    {"CALBROWSER_COLLAPSE", "calbrowser/collapse_16.png"},
    {"CALBROWSER_COLLAPSE_HOVER", "calbrowser/collapse_hover_16.png"},
    {"CALBROWSER_EXPAND", "calbrowser/expand_16.png"},
    {"CALBROWSER_EXPAND_HOVER", "calbrowser/expand_hover_16.png"},
    {"CALBROWSER_SELECT_ALL", "calbrowser/select_all_16.png"},
    {"CALBROWSER_SELECT_ALL_HOVER", "calbrowser/select_all_hover_16.png"},
    {"CALBROWSER_FILTER_16", "calbrowser/filter_16.png"},
    {"CALBROWSER_FILTER_24", "calbrowser/filter_24.png"},
    {"CALBROWSER_FOLDER_16", "calbrowser/folder_16.png"},
    {"CALBROWSER_FOLDER_24", "calbrowser/folder_24.png"},
    {"CALBROWSER_SHARE", "calbrowser/share_24.png"},
    {"CALBROWSER_LIBRARY", "calbrowser/brelvo_library_24.png"},
    {"CALBROWSER_FILTER_CONTACT", "calbrowser/filter_contact_16.png"},
    {"CALBROWSER_FILTER_TAG", "calbrowser/filter_tag_16.png"},
    {"CALBROWSER_FILTER_TEXT", "calbrowser/filter_text_16.png"},
    {"CALBROWSER_FILTER_TIME", "calbrowser/filter_time_16.png"},
    {"ADD_CONTACT", "contacts/add_16.png"},
    {"EDIT_CONTACT", "contacts/edit_16.png"},
    {"DELETE_CONTACT", "contacts/remove_16.png"},
    {"QUICK_CONTACTS", "contacts/quick_16.png"},
    {"DEFAULT_CONTACT_IMAGE", "contacts/default_contact_image_48x30.png"},
    {"CONTACT_MANAGER_ENTER", "contacts/manager_enter_12.png"},
    {"CONTACT_STATUS_YES", "contacts/status_yes_16.png"},
    {"CONTACT_STATUS_NO", "contacts/status_no_16.png"},
    {"CONTACT_STATUS_MAYBE", "contacts/status_maybe_16.png"},
    {"CONTACT_7", "contacts/contact_7.gif"},
    {"CONTACT_7_GREY", "contacts/contact_grey_7.gif"},
    {"CONTACT_7_INVERSE", "contacts/contact_inverse_7.gif"},
    {"CONTACT_16", "contacts/contact_16.png"},
    {"CONTACT_SYNC_CONFLICT", "contacts/sync_conflict_16.png"},
    {"CONTACT_SYNC_EXPORT", "contacts/sync_export_16.png"},
    {"CONTACT_SYNC_IMPORT", "contacts/sync_import_16.png"},
    {"CONTACT_SYNC_NEW", "contacts/sync_new_16.png"},
    {"CONTACT_SYNC_NONE", "contacts/sync_none_16.png"},
    {"CONTACT_SYNC_WARNING", "contacts/sync_warning_16.png"},
    {"BULLET", "etc/bullet_3x9.png"},
    {"ORANGE_BALL", "etc/orange_ball_16.png"},
    {"EXTERNAL_LINK", "etc/outlink_9.png"},
    {"QUESTION", "etc/question_16.png"},
    {"QUESTION_HOVER", "etc/question_hover_16.png"},
    {"QUESTION_12", "etc/question_12.png"},
    {"UPGRADE_16", "etc/upgrade_16.png"},
    {"UPGRADE_32", "etc/upgrade_32.png"},
    {"MESSAGELOG", "etc/message_log_16.png"},
    {"CLEAR_MESSAGELOG", "etc/clear_messagelog_16.png"},
    {"LOADING_ICON", "etc/loading_16.gif"},
    {"LOADING_IDLE_ICON", "etc/loading_finished_16.png"},
    {"ADD_TAG", "etc/add_tag_16.png"},
    {"LOCATION", "etc/location_16.png"},
    {"EDIT_EVENT", "etc/edit_12.png"},
    {"EDIT_EVENT_HOVER", "etc/edit_hover_12.png"},
    {"MORE_ELLIPSIS", "etc/new_ellipsis_7.png"},
    {"DUSKANE_ADD_16", "etc/duskane_add_16.png"},
    {"DUSKANE_ADD_24", "etc/duskane_add_24.png"},
    {"DUSKANE_OPEN", "etc/duskane_open_24.png"},
    {"AMPM", "etc/ampm_14.png"},
    {"DATE_CHOOSER", "etc/datechooser_16x13.png"},
    {"COLOR_PICKER", "etc/colors_16.png"},
    {"OUTLOOK_BUSY", "etc/outlook_busy_12.png"},
    {"OUTLOOK_FREE", "etc/outlook_free_12.png"},
    {"OUTLOOK_OOO", "etc/outlook_ooo_12.png"},
    {"OUTLOOK_TENTATIVE", "etc/outlook_tentative_12.png"},
    {"ICON_BRELVO", "icons/brelvo_16.png"},
    {"ICON_ICAL_16", "icons/ical_16.png"},
    {"ICON_ICAL_24", "icons/ical_24.png"},
    {"ICON_GOOGLE_16", "icons/google_16.png"},
    {"ICON_GOOGLE_24", "icons/google_24.png"},
    {"ICON_OUTLOOK_16", "icons/outlook_16.png"},
    {"ICON_OUTLOOK_24", "icons/outlook_24.png"},
    {"ICON_THIRTYBOXES_16", "icons/thirtyboxes_16.png"},
    {"ICON_THIRTYBOXES_24", "icons/thirtyboxes_24.png"},
    {"ICON_APPLEICAL_16", "icons/appleical_16.png"},
    {"ICON_APPLEICAL_24", "icons/appleical_24.png"},
    {"ICON_SYNC_16", "icons/sync_16.png"},
    {"ICON_SYNC_24", "icons/sync_24.png"},
    {"ICON_CALENDAR", "icons/cal_16.png"},
    {"ICON_PST", "icons/pst_16.png"},
    {"ICON_HUB_16", "icons/hub_16.png"},
    {"ICON_HUB_24", "icons/hub_24.png"},
    {"ICON_SHARE_16", "icons/share_16.png"},
    {"ICON_SHARE_24", "icons/share_24.png"},
    {"ICON_FACEBOOK_14", "icons/facebook_14.png"},
    {"ICON_FACEBOOK_16", "icons/facebook_16.png"},
    {"ICON_FACEBOOK_24", "icons/facebook_24.png"},
    {"CALENDAR_LOGO_180", "logo/calendar_180x67.png"},
    {"CALENDAR_LOGO_80", "logo/calendar_80x34.png"},
    {"CALENDAR_PRO_LOGO", "logo/calendar_pro_156x67.png"},
    {"CALENDAR_APPS_SPLASH", "logo/calendar_apps_splash_440x163.png"},
    {"CALENDAR_SPLASH", "logo/calendar_splash_440x163.png"},
    {"CALENDAR_TOP_RIGHT_75", "logo/calendar_top_right_75x32.png"},
    {"CALENDAR_TOP_RIGHT_86", "logo/calendar_top_right_86x32.png"},
    {"CALENDAR_PRO_TOP_RIGHT", "logo/calendar_pro_top_right_75x32.png"},
    {"CALENDAR_TOAST", "logo/calendar_toast_30x19.png"},
    {"CALENDAR_PRINT_LOGO", "logo/calendar_print_64.jpg"},
    {"CALENDAR_APP", "logo/calendar_app_32.png"},
    {"ZOVADIV_LOGO_180", "logo/zovadiv_180x72.png"},
    {"ZOVADIV_LOGO_80", "logo/zovadiv_80x34.png"},
    {"ZOVADIV_APP", "logo/zovadiv_app_32.png"},
    {"ZOVADIV_SPLASH", "logo/zovadiv_splash_440x163.png"},
    {"ZOVADIV_TOP_RIGHT", "logo/zovadiv_top_right_75x32.png"},
    {"HUB_LOGO_180", "logo/hub_180x72.png"},
    {"HUB_LOGO_80", "logo/hub_80x34.png"},
    {"HUB_APP_16", "logo/hub_app_16.png"},
    {"HUB_APP_32", "logo/hub_app_32.png"},
    {"HUB_SPLASH", "logo/hub_splash_440x163.png"},
    {"MENU_AGENDA", "menu/agenda_16.png"},
    {"MENU_DAY_VIEW", "menu/day_16.png"},
    {"MENU_WEEK_VIEW", "menu/week_16.png"},
    {"MENU_MONTH_VIEW", "menu/month_16.png"},
    {"MENU_EXPORT", "menu/export_16.png"},
    {"MENU_CONTACT_MANAGER", "menu/contact_manager_16.png"},
    {"MENU_NEW_APPOINTMENT", "menu/new_appointment_16.png"},
    {"MENU_NEW_CALENDAR", "menu/new_cal_16.png"},
    {"MENU_NEW_CONTACT", "menu/new_contact_16.png"},
    {"MENU_NEW_GROUP", "menu/new_group_16.png"},
    {"MENU_NEW_TASK", "menu/new_task_16.png"},
    {"MENU_PREFERENCES", "menu/pref_16.png"},
    {"MENU_PRINT", "menu/print_16.png"},
    {"MENU_ACCOUNTS", "menu/accounts_16.png"},
    {"MENU_DUP_16", "menu/dup_16.png"},
    {"MENU_SYNCHRONIZE", "menu/sync_16.png"},
    {"MENU_TASK_LIST", "menu/task_list_16.png"},
    {"ARROW_LEFT", "nav/arrow_left_24.png"},
    {"ARROW_LEFT_HOVER", "nav/arrow_left_hover_24.png"},
    {"ARROW_LEFT_NOSHADOW", "nav/arrow_left1_24.png"},
    {"ARROW_LEFT_NOSHADOW_HOVER", "nav/arrow_left1_hover_24.png"},
    {"ARROW_RIGHT", "nav/arrow_right_24.png"},
    {"ARROW_RIGHT_HOVER", "nav/arrow_right_hover_24.png"},
    {"ARROW_RIGHT_NOSHADOW", "nav/arrow_right1_24.png"},
    {"ARROW_RIGHT_NOSHADOW_HOVER", "nav/arrow_right1_hover_24.png"},
    {"ARROW_PREVIOUS", "nav/left_16.png"},
    {"ARROW_NEXT", "nav/right_16.png"},
    {"ARROW_TODAY_16", "nav/today_16.png"},
    {"ARROW_TODAY_16_HOVER", "nav/today_hover_16.png"},
    {"ARROW_TODAY_12", "nav/today_12.png"},
    {"PREFS_GENERAL_24", "prefs/general_24.png"},
    {"PREFS_GENERAL_32", "prefs/general_32.png"},
    {"PREFS_NETWORK_24", "prefs/network_24.png"},
    {"PREFS_NETWORK_32", "prefs/network_32.png"},
    {"PREFS_ACCOUNT", "prefs/account_24.png"},
    {"PREFS_EVENT_24", "prefs/event_24.png"},
    {"PREFS_EVENT_32", "prefs/event_32.png"},
    {"PREFS_VIEW_24", "prefs/view_24.png"},
    {"PREFS_VIEW_32", "prefs/view_32.png"},
    {"PREFS_DUPLICATION_24", "prefs/duplication_24.png"},
    {"PREFS_DUPLICATION_32", "prefs/duplication_32.png"},
    {"PREFS_SYNCHRONIZATION_24", "prefs/sync_24.png"},
    {"PREFS_SYNCHRONIZATION_32", "prefs/sync_32.png"},
    {"BLANK_ICON", "render/blank_icon_8.png"},
    {"CLEAR", "render/clear_8.png"},
    {"CLEAR_HOVER", "render/clear_hover_8.png"},
    {"BALLOONTIP_CLOSE", "render/close_16.png"},
    {"CLOSE", "render/close_8.png"},
    {"CLOSE_HOVER", "render/close_hover_8.png"},
    {"CLOSE_WHITE", "render/whiteclose_8.png"},
    {"CLOSE_WHITE_HOVER", "render/whiteclose_hover_8.png"},
    {"CLOSE_X", "render/closex_8.png"},
    {"MULTIDAY_LEFT", "render/multiday_left_8.gif"},
    {"MULTIDAY_LEFT_WHITE", "render/multiday_leftwhite_8.png"},
    {"MULTIDAY_RIGHT", "render/multiday_right_8.gif"},
    {"MULTIDAY_RIGHT_WHITE", "render/multiday_rightwhite_8.png"},
    {"NO_FIT", "render/nofit_8.png"},
    {"NO_FIT_HOVER", "render/nofit_hover_7.gif"},
    {"RECURRENCE", "render/recur_16.png"},
    {"REMINDER", "render/reminder_7.gif"},
    {"REMINDER_GREY", "render/reminder_grey_7.gif"},
    {"REMINDER_INVERSE", "render/reminder_inverse_7.gif"},
    {"REPEAT", "render/repeat_7.gif"},
    {"REPEAT_GREY", "render/repeat_grey_7.gif"},
    {"REPEAT_INVERSE", "render/repeat_inverse_7.gif"},
    {"TASK_BLOCKED", "task/blocked_12.png"},
    {"TASK_COMPLETE", "task/complete_12.png"},
    {"TASK_DEFERRED", "task/deferred_12.png"},
    {"TASK_IN_PROGRESS", "task/in_progress_12.png"},
    {"TASK_NOT_STARTED", "task/not_started_12.png"},
    {"TASK_7", "task/task_7.gif"},
    {"TASK_16", "task/task_16.png"},
    {"TASK_LOW", "task/task_low_12.png"},
    {"TASK_NORMAL", "task/task_normal_12.png"},
    {"TASK_HIGH", "task/task_high_12.png"},
    {"TOOLBAR_HELP_16", "toolbar/help_16.png"},
    {"TOOLBAR_HELP_24", "toolbar/help_24.png"},
    {"TOOLBAR_HELP_32", "toolbar/help_32.png"},
    {"TOOLBAR_MINIMIZE_16", "toolbar/minimize_16.png"},
    {"TOOLBAR_MINIMIZE_32", "toolbar/minimize_32.png"},
    {"TOOLBAR_PREFS_16", "toolbar/pref_16.png"},
    {"TOOLBAR_PREFS_32", "toolbar/pref_32.png"},
    {"TOOLBAR_ACCOUNTS", "toolbar/accounts_16.png"},
    {"TOOLBAR_SYNC_24", "toolbar/sync_24.png"},
    {"TOOLBAR_SYNC_32", "toolbar/sync_32.png"},
    {"TOOLBAR_DUP_32", "toolbar/dup_32.png"},
    {"TOOLBAR_NEW_ZOVADIVOR", "toolbar/new_connector_32.png"},
    {"TOOLBAR_NEW_SHARE_CALENDAR", "toolbar/new_sharecal_32.png"},
    {"TOOLBAR_NEW_SUBSCRIBE_CALENDAR", "toolbar/new_subscribecal_32.png"},
    {"TOOLBAR_ACCOUNT_MANAGER", "toolbar/account_manager_32.png"},
    {"TOOLBAR_ADD_ACCOUNT", "toolbar/new_account_32.png"},
    {"TOOLBAR_AGENDA_VIEW", "toolbar/agenda_view_32.png"},
    {"TOOLBAR_SYNC_CALENDAR", "toolbar/calendar_sync_32.png"},
    {"TOOLBAR_DAY_VIEW", "toolbar/day_view_32.png"},
    {"TOOLBAR_MONTH_VIEW", "toolbar/month_view_32.png"},
    {"TOOLBAR_NEW_ACCOUNT", "toolbar/new_account_32.png"},
    {"TOOLBAR_NEW_APPOINTMENT", "toolbar/new_appointment_32.png"},
    {"TOOLBAR_NEW_CALENDAR", "toolbar/new_calendar_32.png"},
    {"TOOLBAR_NEW_TASK", "toolbar/new_task_32.png"},
    {"TOOLBAR_PRINT", "toolbar/print_32.png"},
    {"TOOLBAR_TASK_LIST", "toolbar/task_list_32.png"},
    {"TOOLBAR_TODAY_VIEW", "toolbar/today_32.png"},
    {"TOOLBAR_WEEK_VIEW", "toolbar/week_view_32.png"},
    {"TREE_FOLDER", "tree/tree_16.png"},
    {"TREE_SELECT_ALL_16", "tree/select_all_16.png"},
    {"TREE_SELECT_ALL_24", "tree/select_all_24.png"},
    {"TREE_DESELECT_ALL_16", "tree/deselect_all_16.png"},
    {"TREE_DESELECT_ALL_24", "tree/deselect_all_24.png"},
    {"TREE_COLLAPSE", "tree/collapse_9.png"},
    {"TREE_EXPAND", "tree/expand_9.png"},
}};

// A Qt resource path: ":" then IMAGE_ROOT then the catalogue path, with no separator added between
// them, so a lookup of etc/bullet_3x9.png reads ":" + IMAGE_ROOT + "etc/bullet_3x9.png".
QString resourcePath(const QString& path) { return QStringLiteral(":") + QLatin1String(IconFactory::IMAGE_ROOT) + path; }

// The drawing kept for a catalogue name: the same name with ".svg" in place of its extension.
QString drawingPath(const QString& path) {
    // The last dot of the whole path; the catalogue folders hold no dots, so it is the
    // extension's. Example: etc/loading_16.gif gives etc/loading_16.svg.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A path without any dot keeps its full text and gets .svg appended.
    return resourcePath((dot < 0 ? path : path.left(dot)) + QStringLiteral(".svg"));
}

// The pixel size a catalogue name gives ("_16": 16 x 16, "_290x360": 290 x 360).
QSize sizeFromName(const QString& path, const QSize& fallback) {
    // An underscore, digits, an optional x with digits, then a lowercase extension at the very
    // end; compiled once. A capital extension such as .PNG, or a name without a size, uses the
    // fallback.
    static const QRegularExpression pattern(QStringLiteral("_(\\d+)(?:x(\\d+))?\\.[a-z]+$"));
    const auto m = pattern.match(path);
    if (!m.hasMatch()) return fallback;
    // toInt() gives 0 for digits beyond int range, which makes an empty size that render()
    // refuses.
    const int w = m.captured(1).toInt();
    // A single number serves for both sides: outlink_9.png gives 9 x 9.
    const int h = m.captured(2).isEmpty() ? w : m.captured(2).toInt();
    return QSize(w, h);
}

// Draws an SVG into a new pixmap at the size the catalogue name asks for, or at the SVG's own
// default size when the name has none; gives a null pixmap for an unreadable SVG or an empty size.
QPixmap render(const QString& svgFile, const QString& path) {
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) return QPixmap();
    const QSize size = sizeFromName(path, renderer.defaultSize());
    // A 0 in the name, or an SVG without a default size when the name gives none, stops here.
    if (size.isEmpty()) return QPixmap();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB keeps the transparent areas; the fill is needed because a new QImage
    // holds undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The drawing is scaled into the whole image rectangle, whatever its own size.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Painting is finished before the image is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

// The constant's numeric value is used directly as the row index.
QString IconFactory::path() const { return QString::fromLatin1(ROWS[static_cast<size_t>(value_)].path); }
QString IconFactory::name() const { return QString::fromLatin1(ROWS[static_cast<size_t>(value_)].name); }

// The exact resource file wins whenever it exists, even when it cannot be decoded; only a missing
// file leads to the SVG. A null result is logged as an error and returned, with no exception.
QPixmap IconFactory::loadImage(const QString& path) {
    QPixmap pixmap;
    const QString exact = resourcePath(path);
    if (QFile::exists(exact)) {
        pixmap.load(exact);
    } else {
        const QString drawing = drawingPath(path);
        // The SVG is rendered only when it exists; otherwise pixmap stays null.
        if (QFile::exists(drawing)) pixmap = render(drawing, path);
    }
    // Covers a missing file, an undecodable file and a failed SVG render alike.
    if (pixmap.isNull()) {
        LOG4CXX_ERROR(logger, "Image resource at: " << IMAGE_ROOT << path.toStdString() << " not found.");
    }
    return pixmap;
}

// Loads again on every call; nothing is kept between calls.
QPixmap IconFactory::getPixmap() const { return loadImage(path()); }

QIcon IconFactory::getIcon() const {
    const QPixmap pixmap = getPixmap();
    // A null pixmap gives an empty QIcon, so callers can test the icon's isNull() as well.
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// The same choice as loadImage(), by file existence only, so a URL may name a file that cannot be
// decoded; an empty QUrl means neither file exists.
QUrl IconFactory::getIconURL() const {
    const QString exact = resourcePath(path());
    // resourcePath() already starts with ":", so prefixing qrc gives a qrc: URL.
    if (QFile::exists(exact)) return QUrl(QStringLiteral("qrc") + exact);
    const QString drawing = drawingPath(path());
    if (QFile::exists(drawing)) return QUrl(QStringLiteral("qrc") + drawing);
    return QUrl();
}

// One constant per row, in table order, for all COUNT rows.
QList<IconFactory> IconFactory::values() {
    QList<IconFactory> all;
    for (size_t i = 0; i < ROWS.size(); ++i) all.append(IconFactory(static_cast<Value>(i)));
    return all;
}

// Linear, case-sensitive search of the names; the first matching row wins and an unknown name
// gives nullopt.
std::optional<IconFactory> IconFactory::valueOf(const QString& name) {
    for (size_t i = 0; i < ROWS.size(); ++i)
        if (name == QLatin1String(ROWS[i].name)) return IconFactory(static_cast<Value>(i));
    return std::nullopt;
}

} // namespace brelvo
