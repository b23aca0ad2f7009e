#pragma once

#include "UI/dialogs/SourceTable.h"

#include <QList>

class QListWidget;

namespace brelvo {

// The plain source table: one row per outside source with its kind and name; a
// context menu offers the account and sharing commands of the selected source.
class SourceListTable : public SourceTable {
public:
    SourceListTable(const std::shared_ptr<BrCalendar>& calendar, CommandListener listener, QWidget* parent);
    ~SourceListTable() override;

    QWidget* widget() override;
    std::shared_ptr<SyncSource> getSelectedItem() const override;
    void deleteSource() override;
    bool isDeletableSourcesRemaining() const override;
    void setTableModel(const std::shared_ptr<BrCalendar>& calendar) override;
    QListWidget* list() const { return list_; }
    int rowCount() const;

private:
    QListWidget* list_;
    QList<std::shared_ptr<SyncSource>> rows_;
    CommandListener listener_;
};

} // namespace brelvo
