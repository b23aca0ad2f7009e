/*
 * Supplies the source list of the details dialog: create returns what an installed factory builds,
 * or else the built-in list widget. The list shows each non-local source as "kind: name" and keeps
 * rows_ in the same order as its items, so a row number finds its source. Three context-menu
 * commands go to the listener, and each selection change goes out on the event bus as a request to
 * enable or disable the remove button.
 */
#include "UI/dialogs/SourceListTable.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/model/calendar/CalendarType.h"

#include <QAction>
#include <QListWidget>
#include <QMutex>

namespace brelvo {

namespace {
// Guards the factory so setFactory and create may run on different threads; create copies it under
// the lock and calls it outside.
QMutex factoryMutex;
SourceTable::Factory factory;
} // namespace

void SourceTable::setFactory(Factory f) {
    QMutexLocker lock(&factoryMutex);
    factory = std::move(f);
}

std::unique_ptr<SourceTable> SourceTable::create(const std::shared_ptr<BrCalendar>& calendar, CommandListener listener, QWidget* parent) {
    Factory f;
    {
        QMutexLocker lock(&factoryMutex);
        f = factory;
    }
    // An empty factory falls back to the built-in list.
    if (f) return f(calendar, std::move(listener), parent);
    return std::make_unique<SourceListTable>(calendar, std::move(listener), parent);
}

SourceListTable::SourceListTable(const std::shared_ptr<BrCalendar>& calendar, CommandListener listener, QWidget* parent)
    : list_(new QListWidget(parent)), listener_(std::move(listener)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char* command : {"EDIT_ACCOUNT", "SHARE_CONFIG", "SHARE_WIZARD"}) {
        auto* action = new QAction(QString::fromLatin1(command), list_);
        action->setObjectName(QString::fromLatin1(command));
        // Each action sends its own command name, the same string it carries as object name.
        QObject::connect(action, &QAction::triggered, list_, [this, command] {
            if (listener_) listener_(QString::fromLatin1(command));
        });
        list_->addAction(action);
    }
    QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
        // The event's source is this table as SourceTable*; whether a selected item is left
        // decides between enabling and disabling.
        BrelvoEventHandler::getInstance().fireEvent(std::any(static_cast<SourceTable*>(this)),
                                                    getSelectedItem() ? UIEventType::ENABLE_SOURCE_REMOVE_BUTTON
                                                                      : UIEventType::DISABLE_SOURCE_REMOVE_BUTTON);
    });
    setTableModel(calendar);
}

SourceListTable::~SourceListTable() = default;

QWidget* SourceListTable::widget() { return list_; }

int SourceListTable::rowCount() const { return static_cast<int>(rows_.size()); }

std::shared_ptr<SyncSource> SourceListTable::getSelectedItem() const {
    const int row = list_->currentRow();
    // Needs a current row whose item is selected; after deleteSource clears the selection this
    // gives null even though a current row may remain.
    if (row < 0 || row >= rows_.size() || !list_->currentItem() || !list_->currentItem()->isSelected()) return nullptr;
    return rows_[row];
}

void SourceListTable::deleteSource() {
    const int row = list_->currentRow();
    // Without a current row there is nothing to remove; rows_ and the items are removed at the
    // same index to stay aligned.
    if (row < 0 || row >= rows_.size()) return;
    rows_.removeAt(row);
    delete list_->takeItem(row);
    list_->clearSelection();
}

// True only with three or more rows; with two rows left Remove stays off.
bool SourceListTable::isDeletableSourcesRemaining() const { return rows_.size() > 2; }

void SourceListTable::setTableModel(const std::shared_ptr<BrCalendar>& calendar) {
    // Blocking signals keeps clear() from firing selection events onto the bus during the rebuild.
    const QSignalBlocker block(list_);
    list_->clear();
    rows_.clear();
    for (const auto& source : calendar->getSyncSources()) {
        // LOCAL sources stay out of both the list and rows_, which keeps row numbers aligned.
        if (source->getCalendarType() == CalendarType::LOCAL) continue;
        rows_.append(source);
        // A source without a kind shows as ": name".
        const QString kind = source->getCalendarType() ? getLongTypeString(*source->getCalendarType()) : QString();
        list_->addItem(kind + QStringLiteral(": ") + source->getName());
    }
}

} // namespace brelvo
