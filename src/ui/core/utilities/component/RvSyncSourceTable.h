#pragma once

#include "ui/controller/IconFactory.h"
#include "ui/core/listener/ActionListener.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brelvo {

class BrCalendar;
class LinkLabel;
class RvLabel;
class RvTextField;
class SyncSource;
class SyncSourceTableModel;

// The outside sources of one connector as a one-column table: each row is a name strip
// (kind picture, name, warning picture when the source is not active) that opens onto
// a read-only detail panel made for the source's kind. In the connector editor one row
// is open at a time and the panels carry account buttons, help links and the Hub
// configure link; in the wizard's summary every row can be open and they carry none.
// The table never changes the connector.
class RvSyncSourceTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 30;
    static constexpr int NO_CLICK_YET = 99;

    // The name strip of a source: the row's cell and the top of every detail panel.
    class NamePanel : public QWidget {
    public:
        NamePanel(const RvSyncSourceTable& table, const SyncSource& source, QWidget* parent = nullptr);
        RvLabel* imageLabel() const { return image_; }
        RvLabel* nameLabel() const { return name_; }
        RvLabel* errorLabel() const { return error_; }
        // The catalogue picture of the kind, if any.
        std::optional<IconFactory::Value> kindImage() const { return kindImage_; }
        void setBottomLine(bool shown) { bottomLine_ = shown; }
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        RvLabel* image_;
        RvLabel* name_;
        RvLabel* error_;
        std::optional<IconFactory::Value> kindImage_;
        QColor line_;
        bool bottomLine_ = true;
    };

    // The detail panel of an opened row.
    class DetailPanel : public QWidget {
    public:
        static constexpr int HGAP = 10;
        static constexpr int VGAP = 5;

        DetailPanel(RvSyncSourceTable& table, std::shared_ptr<SyncSource> source);
        const std::shared_ptr<SyncSource>& getSource() const { return source_; }
        NamePanel* namePanel() const { return namePnl_; }
        RvLabel* errorLabel() const { return errorLbl_; }
        // Caption and value field of each line, in order.
        const std::vector<std::pair<RvLabel*, RvTextField*>>& lines() const { return lines_; }
        QPushButton* editAccountButton() const { return editAccountBtn_; }
        RvLabel* helpLabel() const { return helpLbl_; }
        const std::vector<LinkLabel*>& helpLinks() const { return helpLinks_; }
        LinkLabel* configureLink() const { return configureLbl_; }
        // Sends the owner's commands from the edit-account button and the configure link.
        void addActionListeners(ActionListener* listener);
        QSize sizeHint() const override { return {width(), preferredHeight_}; }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        friend class RvSyncSourceTable;
        RvLabel* caption(const QString& key);
        RvTextField* field(const QString& value);
        void addEditAccountButton(bool inDetailsDialog);
        void addHelpRow(const QString& textKey, const QList<std::pair<QString, QString>>& links);
        void addErrorLine();

        RvSyncSourceTable& table_;
        std::shared_ptr<SyncSource> source_;
        NamePanel* namePnl_;
        RvLabel* errorLbl_ = nullptr;
        std::vector<std::pair<RvLabel*, RvTextField*>> lines_;
        QPushButton* editAccountBtn_ = nullptr;
        RvLabel* helpLbl_ = nullptr;
        std::vector<LinkLabel*> helpLinks_;
        LinkLabel* configureLbl_ = nullptr;
        int preferredHeight_ = 0;
    };

    // Summary mode.
    explicit RvSyncSourceTable(QWidget* parent = nullptr);
    // Editor mode for `calendar`; `listener` receives the detail panels' commands.
    RvSyncSourceTable(std::shared_ptr<BrCalendar> calendar, ActionListener* listener, QWidget* parent = nullptr);
    ~RvSyncSourceTable() override;

    // Removes the selected row from the table only, then closes every row.
    void deleteSource();
    void expandAllRows();
    std::shared_ptr<SyncSource> getSelectedItem() const;
    // True while three or more rows remain.
    bool isDeletableSourcesRemaining() const;
    void scrollToTop();
    // Shows the connector; one without sources leaves the rows as they are.
    void setTableModel(std::shared_ptr<BrCalendar> calendar);
    // The rule for opening and closing rows on a single click.
    void singleClickRowExpansion();

    // The table as the user sees it.
    int rowCount() const;
    bool isExpanded(int row) const;
    void expandRow(int row);
    void collapseRow(int row);
    void toggleRow(int row);
    void collapseAllRows();
    int selectedRow() const { return selectedRow_; }
    // Selecting a row opens it.
    void setSelectedRow(int row);
    int visualRowOf(int modelRow) const;
    int lastSelected() const { return lastSelected_; }
    bool isInDetailsDialog() const { return isInDetailsDialog_; }
    NamePanel* nameStrip(int row) const;
    DetailPanel* detailPanel(int row) const;
    SyncSourceTableModel* tableModel() const { return tableModel_; }
    QScrollArea* scrollPane() const { return scrollPane_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class NamePanel;
    friend class DetailPanel;
    struct Row {
        QWidget* box = nullptr;
        NamePanel* strip = nullptr;
        DetailPanel* detail = nullptr;
    };

    void build(bool inDetailsDialog);
    void showModel(std::shared_ptr<BrCalendar> calendar);
    void rebuildRows();
    DetailPanel* createDetailPanel(const std::shared_ptr<SyncSource>& source);
    void postRemoveButtonState();

    QIcon outlookIcon_;
    ActionListener* actionListener_ = nullptr;
    QIcon appleICalIcon_, googleIcon_, shareIcon_, hubIcon_, localIcon_, icalIcon_, thirtyBoxesIcon_, accountIcon_,
        linkIcon_, errorIcon_, helpIcon_;
    QColor compGray_{235, 235, 235};
    QColor borderGray_{200, 200, 200};
    std::shared_ptr<BrCalendar> calendar_;
    QScrollArea* scrollPane_ = nullptr;
    QWidget* rowsPanel_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    int lastSelected_ = NO_CLICK_YET;
    SyncSourceTableModel* tableModel_ = nullptr;
    QFont textFont_;
    QString helpUrl_, helpUrlVista_, helpUrlThirtyBoxes_;
    bool isInDetailsDialog_ = false;
    bool singleExpansion_ = false;
    std::vector<Row> rows_;
    int selectedRow_ = -1;
    bool doubleClick_ = false;
};

} // namespace brelvo
