#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <memory>
#include <vector>

class QScrollArea;
class QTableView;
class QVBoxLayout;

namespace brelvo {

class BrCalendar;
class RvLabel;
class RvOutlookDataFile;

// The Outlook data files as rows that open onto a list of their calendar folders, each
// with a check box. Ticking drives the enabled flag of the connector the set-up page
// prepared for each folder; the page is told whether any calendar is chosen.
class OutlookCalendarTable : public QWidget {
    Q_OBJECT
public:
    enum class CheckMode { SINGLE, MULTIPLE };

    // What the table needs of the Outlook set-up page.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual CheckMode checkMode() const = 0;
        virtual void setCheckMode(CheckMode mode) = 0;
        // "valid" or "invalid".
        virtual void fireEvent(const QString& state) = 0;
    };

    using DataFiles = QList<std::shared_ptr<RvOutlookDataFile>>;

    // The calendars of one data file paired with its folders (both sorted by name).
    class OutlookListTableModel : public QAbstractTableModel {
    public:
        OutlookListTableModel(OutlookCalendarTable& table, std::shared_ptr<RvOutlookDataFile> dataFile);
        int rowCount(const QModelIndex& parent = {}) const override;
        int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
        QVariant data(const QModelIndex& index, int role) const override;
        QVariant headerData(int, Qt::Orientation, int role) const override;
        Qt::ItemFlags flags(const QModelIndex& index) const override;
        bool setData(const QModelIndex& index, const QVariant& value, int role) override;
        // Ticks or unticks calendar `row` as a click on its box does.
        void setValueAt(bool ticked, int row);
        bool isFolderEnabled(int row) const;

    private:
        OutlookCalendarTable& table_;
        std::shared_ptr<RvOutlookDataFile> dataFile_;
        QIcon outlookIcon_;
    };

    OutlookCalendarTable(Owner* owner, const DataFiles& dataFiles, QWidget* parent = nullptr);
    ~OutlookCalendarTable() override;

    bool anyCalendarsSelected() const;
    void expandCollapseAllRows(bool expand);
    void expandRowsOfSelectedCalendars();
    QList<std::shared_ptr<BrCalendar>> getSelectedCalendars() const;
    DataFiles getSelectedDataFiles() const;
    void selectAllCalendars(bool select);
    void setCheckBoxMode(CheckMode mode);
    void setTableModel(const DataFiles& dataFiles);

    // The table as the user sees it.
    int rowCount() const { return int(rows_.size()); }
    bool isExpanded(int row) const;
    void expandRow(int row);
    void collapseRow(int row);
    void toggleRow(int row);
    void setRowSelected(int row, bool selected);
    bool isRowSelected(int row) const;
    QWidget* rowStrip(int row) const;
    // The calendar list of an open row; none while it is closed.
    QTableView* calendarList(int row) const;
    const QList<std::shared_ptr<BrCalendar>>& selectionList() const { return selectionList_; }
    int rowHeight() const { return rowHeight_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* box = nullptr;
        QWidget* strip = nullptr;
        QWidget* child = nullptr;
        QTableView* list = nullptr;
        bool selected = false;
    };
    void rebuildRows();
    QWidget* dataFilePanel(const RvOutlookDataFile& dataFile, bool expanded, QWidget* parent) const;
    void repaintLists();

    QIcon outlookIcon_, expandIcon_, collapseIcon_, dataFileIcon_;
    DataFiles dataFiles_;
    QList<std::shared_ptr<BrCalendar>> selectionList_;
    QScrollArea* scrollPane_ = nullptr;
    QWidget* rowsPanel_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    Owner* parent_;
    std::vector<Row> rows_;
    int rowHeight_ = 20;
};

} // namespace brelvo
