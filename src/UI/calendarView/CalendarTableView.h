#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QTableView;

namespace brelvo {

class CalendarPanel;
class CalendarTableModel;
class LinkLabel;
class SyncCalTableModel;

// The connector list of the main window: one row per connector, at most one open
// row showing the connector's sources and its open and delete buttons, a context
// menu, and a link in place of the table while there is no connector. It only shows
// and forwards: every command goes out through `commandTriggered`.
class CalendarTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 5;
    static constexpr int NO_ROW_YET = 99;

    // Where a command came from: the usage reports tell them apart.
    enum class Origin { PANEL_BUTTON, MENU_ITEM, LINK };

    explicit CalendarTableView(CalendarTableModel* model, QWidget* parent = nullptr);
    ~CalendarTableView() override;

    bool anySelectedCalendars() const;
    void collapseAllRows();
    void collapseRow();
    void expandRow();
    std::shared_ptr<BrCalendar> getSelectedCalendar() const;
    void refreshTable();
    void showPopupMenu(QPoint globalPoint);
    void singleClickRowExpansion();
    void tableUpdateRowExpansion();
    // Rebuilds the rows from the model's list (kept in the model's order).
    void update();

    int lastSelected() const { return lastSelected_; }
    int selectedRow() const;
    int expandedRow() const { return expandedRow_; }
    QTableView* table() const { return calendarTable_; }
    LinkLabel* addZovadivorLink() const { return addZovadivorLbl_; }
    QMenu* connectorMenu() const { return connectorMenu_; }
    QAction* cleanupMenuItem() const { return cleanupMnItem_; }
    // The open row's panel, or null.
    CalendarPanel* expandedPanel() const;
    // Whether the context menu opens on the screen (tests switch it off).
    static void setPopupShownForTesting(bool shown);

    static void sortCalendars(QList<std::shared_ptr<BrCalendar>>& calendars);

signals:
    // "OPEN", "DELETE", "ADD_SOURCE", "CALENDAR_CLEANUP", "NEW_SYNC_CAL".
    void commandTriggered(const QString& command, brelvo::CalendarTableView::Origin origin);
    // The open row's synchronisation box changed its connector's flag.
    void syncEnableChanged(bool oldValue, bool newValue);
    // A primary click on a closed row.
    void tableClicked(Qt::MouseButton button);
    // A double click on the open row outside its name band.
    void openRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRowExpanded(int row, bool expanded);
    void toggleRow(int row);
    void installRowWidgets();
    void layoutChildren();
    void showEmptyState();
    void selectRowQuietly(int row);

    CalendarTableModel* model_;
    SyncCalTableModel* tableModel_ = nullptr;
    QTableView* calendarTable_ = nullptr;
    LinkLabel* addZovadivorLbl_ = nullptr;
    QMenu* connectorMenu_ = nullptr;
    QAction* openMnItem_ = nullptr;
    QAction* addSourceMnItem_ = nullptr;
    QAction* deleteSeparator_ = nullptr;
    QAction* cleanupMnItem_ = nullptr;
    QAction* deleteMnItem_ = nullptr;
    int lastSelected_ = NO_ROW_YET;
    int expandedRow_ = -1;
    bool selecting_ = false;
};

} // namespace brelvo
