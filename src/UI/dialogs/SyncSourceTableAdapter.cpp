#include "UI/dialogs/SyncSourceTableAdapter.h"

#include "ui/core/listener/ActionListener.h"
#include "ui/core/utilities/component/RvSyncSourceTable.h"

namespace brelvo {

SyncSourceTableAdapter::SyncSourceTableAdapter(const std::shared_ptr<BrCalendar>& calendar, CommandListener listener, QWidget* parent)
    : listener_(std::make_unique<FunctionActionListener>([listener = std::move(listener)](const ActionEvent& event) {
          if (listener) listener(event.actionCommand);
      })) {
    table_ = new RvSyncSourceTable(calendar, listener_.get(), parent);
}

// The table is a child of the editor and may outlive this object while the editor is
// torn down: it must not send commands to a listener that is gone.
SyncSourceTableAdapter::~SyncSourceTableAdapter() {
    if (table_) delete table_.data();
}

QWidget* SyncSourceTableAdapter::widget() { return table_; }

std::shared_ptr<SyncSource> SyncSourceTableAdapter::getSelectedItem() const { return table_ ? table_->getSelectedItem() : nullptr; }

void SyncSourceTableAdapter::deleteSource() {
    if (table_) table_->deleteSource();
}

bool SyncSourceTableAdapter::isDeletableSourcesRemaining() const { return table_ && table_->isDeletableSourcesRemaining(); }

void SyncSourceTableAdapter::setTableModel(const std::shared_ptr<BrCalendar>& calendar) {
    if (table_) table_->setTableModel(calendar);
}

} // namespace brelvo
