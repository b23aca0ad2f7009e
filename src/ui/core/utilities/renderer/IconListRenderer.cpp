/*
 * Draws calendars and Outlook folders of a check-box list on a styled label. It also watches the
 * view's viewport for pointer moves, entering and leaving, keeps the hovered row and whether the
 * pointer is inside, and repaints so the underline follows the pointer. Entries are selectables
 * whose object is the folder or calendar. The constructor installs the filter, and the destructor
 * removes it unless the view is already gone, which the QPointer tracks.
 */
#include "ui/core/utilities/renderer/IconListRenderer.h"

#include "core/util/StringUtils.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace brelvo {

IconListRenderer::IconListRenderer(bool verbose, QAbstractItemView* list)
    : groupIcon_(RendererIcon::load(IconFactory::MENU_NEW_GROUP)), verbose_(verbose), list_(list) {
    setFont(RvFont(RvFont::TreeNodeFont).font());
    setBackground(Qt::white);
    if (list_) {
        // Mouse tracking is needed so that MouseMove arrives without a button held.
        list_->viewport()->setMouseTracking(true);
        list_->viewport()->installEventFilter(this);
    }
}

IconListRenderer::~IconListRenderer() {
    if (list_) list_->viewport()->removeEventFilter(this);
}

bool IconListRenderer::eventFilter(QObject* watched, QEvent* event) {
    if (list_ && watched == list_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Off every row, indexAt gives an invalid index whose row is -1, so no cell matches
            // the hover.
            hoverIndex_ = list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
            list_->viewport()->update();
            break;
        case QEvent::Enter:
            inList_ = true;
            list_->viewport()->update();
            break;
        case QEvent::Leave:
            inList_ = false;
            list_->viewport()->update();
            break;
        default: break;
        }
    }
    // Returns the base result, so the event is not consumed and the view still handles it.
    return StyledLabel::eventFilter(watched, event);
}

QWidget* IconListRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                                        bool isSelected, bool /*cellHasFocus*/) {
    const auto item = entryAs<SelectablePtr>(value);
    // A bare value, one that is not a selectable, gives an empty object and counts as enabled.
    const QVariant object = item && *item ? (*item)->getObject() : QVariant();
    const bool enabled = item && *item ? (*item)->isEnabled() : true;

    // A folder restyles the current styled text over its full length, bold when the current font
    // is bold. Its text is not set here.
    if (entryAs<std::shared_ptr<RvOutlookFolder>>(object)) {
        setForeground(Qt::black);
        showIcon(groupIcon_);
        clearStyleRanges();
        addStyleRange({0, int(styledText().size()), font().bold() ? StyleRange::BOLD : StyleRange::PLAIN, 0});
        return this;
    }
    const auto calendar = entryAs<std::shared_ptr<BrCalendar>>(object);
    if (!calendar || !*calendar) {
        // An entry that is neither a folder nor a calendar only gets the sync picture. Text and
        // styles stay as they were.
        showIcon(kindIcons_.sync());
        return this;
    }
    const BrCalendar& cal = **calendar;
    const auto& sources = cal.getSyncSources();
    // Colour precedence: the calendar's own colour; else the palette text colour when the first
    // source is Google; else black.
    if (enabled) {
        setForeground(Qt::black);
        if (cal.getColor()) {
            setForeground(QColor::fromRgba(cal.getColor()->argb()));
        } else if (!sources.isEmpty() && sources.first() && sources.first()->getCalendarType() == CalendarType::GOOGLE) {
            // no colour of its own: the list's text colour applies
            setForeground(list ? list->palette().color(QPalette::Text) : palette().color(QPalette::Text));
        }
    } else {
        setForeground(QColor(128, 128, 128));
    }

    const QString trimmed = StringUtils::trim(cal.getName());
    // For example, " Work " that was modified since the last sync gives "Work* ", and otherwise
    // "Work  ".
    const QString text = trimmed + (cal.isModifiedSinceLastSync() ? QStringLiteral("* ") : QStringLiteral("  "));

    QFont f = RvFont(RvFont::Point11).font();
    const AccessLevel access = cal.getAccessLevel();
    // Free/busy and read access show in italics. A selected, enabled row is drawn bold and upright
    // instead.
    const bool readOnly = access == AccessLevel::FREEBUSY || access == AccessLevel::READ;
    f.setItalic(readOnly);
    f.setBold(false);
    if (isSelected && enabled) {
        f.setItalic(false);
        f.setBold(true);
    }
    setFont(f);
    // This is a bit mask of StyleRange flags matching the font just set.
    const int fontStyle = (f.bold() ? StyleRange::BOLD : 0) | (f.italic() ? StyleRange::ITALIC : 0);

    // The star of a changed calendar is decorated with the name; the trailing blanks are not.
    const int decorated = int(StringUtils::trim(text).size());
    clearStyleRanges();
    setStyledText(text);
    // The underline appears only while the pointer is inside the list over this enabled row. A
    // disabled row strikes through the decorated part.
    if (hoverIndex_ == index && inList_ && enabled) {
        addStyleRange({0, decorated == 0 ? int(text.size()) : decorated, fontStyle, StyleRange::STYLE_UNDERLINED});
    } else if (!enabled) {
        addStyleRange({0, decorated, fontStyle, StyleRange::STYLE_STRIKE_THROUGH});
    } else {
        addStyleRange({0, int(text.size()), fontStyle, 0});
    }

    const auto counted = countedSources(cal);
    if (counted.isEmpty()) {
        showIcon(kindIcons_.local());
    } else if (counted.size() == 1) {
        // firstKindOf asks getSyncSources(type), not the counted list, so the picture can come
        // from a different source than the one counted. HUB is tried before APPLE_ICAL here.
        showIcon(kindIcons_.firstKindOf(cal, {CalendarType::GOOGLE, CalendarType::ICAL, CalendarType::OUTLOOK,
                                              CalendarType::HUB, CalendarType::APPLE_ICAL}));
    } else {
        showIcon(kindIcons_.sync());
    }
    return this;
}

} // namespace brelvo
