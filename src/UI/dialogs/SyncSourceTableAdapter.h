#pragma once

#include "UI/dialogs/SourceTable.h"
#include "ui/core/utilities/component/RvSyncSourceTable.h"

#include <QPointer>

namespace brelvo {

class FunctionActionListener;

// The connector editor's source table as the program shows it: the sync-source table
// with a detail panel per source kind, whose panel commands reach the editor.
class SyncSourceTableAdapter : public SourceTable {
public:
    SyncSourceTableAdapter(const std::shared_ptr<BrCalendar>& calendar, CommandListener listener, QWidget* parent);
    ~SyncSourceTableAdapter() override;

    QWidget* widget() override;
    std::shared_ptr<SyncSource> getSelectedItem() const override;
    void deleteSource() override;
    bool isDeletableSourcesRemaining() const override;
    void setTableModel(const std::shared_ptr<BrCalendar>& calendar) override;
    RvSyncSourceTable* table() const { return table_; }

private:
    std::unique_ptr<FunctionActionListener> listener_;
    QPointer<RvSyncSourceTable> table_;
};

} // namespace brelvo
