/*
 * Lets the user check one calendar and export it as an iCalendar file. Each row of the check list
 * carries its index into `calendars_`, and `calendarChecked` keeps at most one row checked and
 * sets `selectedCalendar_`, which enables Export. Export opens a save chooser, or the test hook
 * set by `setChooserRunForTesting`, then runs the export on a worker thread. The worker posts UI
 * steps back to the application thread through a `QPointer`, so steps for a dialog already
 * destroyed are skipped. `report` shows the result box on the UI thread and blocks the worker
 * until it is closed; success then closes the dialog.
 */
#include "ui/core/dialogs/ExportDialog.h"

#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/source/ical/ICalTransformation.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/dialogs/FileChooserDialog.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <log4cxx/logger.h>
#include <mutex>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ExportDialog");

// Guards `chooserRun`, which tests may replace from another thread.
std::mutex chooserMutex;
// When set, this stands in for the modal chooser: it receives the chooser and returns whether it
// was approved, with the chosen path.
ExportDialog::ChooserRun chooserRun;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

QWidget* mainWindow() { return ManagerFactory::getUIView(); }

// Item data role holding a row's index into `calendars_`.
constexpr int CalendarRole = Qt::UserRole + 1;

} // namespace

void ExportDialog::setChooserRunForTesting(ChooserRun run) {
    std::lock_guard<std::mutex> lock(chooserMutex);
    chooserRun = std::move(run);
}

bool ExportDialog::CalendarFileFilter::accept(const QFileInfo& file) {
    // Folders pass so the user can move between them; files pass only with the "ics" extension.
    if (file.isDir()) return true;
    return FileChooserDialog::extensionOf(file.fileName()) == QLatin1String("ics");
}

QString ExportDialog::encode(const QString& name) {
    QString result = name;
    // Path separators in the name become dashes, so "Work/Home" is suggested as "Work-Home" and
    // stays one file name.
    result.replace(QLatin1Char('\\'), QLatin1Char('-'));
    result.replace(QLatin1Char('/'), QLatin1Char('-'));
    return result;
}

// Non-modal; without an owner it belongs to the main window.
ExportDialog::ExportDialog(QWidget* owner) : RvDialog(owner ? owner : mainWindow(), false) {
    initDialog();
    drawUI();
}

ExportDialog::~ExportDialog() {
    // The worker may outlive the dialog; it finds it gone and touches nothing.
    if (exporterThr_) exporterThr_->requestInterruption();
}

void ExportDialog::initDialog() {
    setWindowTitle(text("calendar.ical.export.dialog.title"));
    setFixedSize(500, 350);
    ContentPanel::apply(this);

    calendars_ = BCalendar::getInstance().loadCalendars();
    // Created without a parent; the group box's layout adopts it in `drawUI`.
    calendarCbxList_ = new QListWidget();
    for (qsizetype i = 0; i < calendars_.size(); ++i) {
        auto* row = new QListWidgetItem(calendars_[i]->getName(), calendarCbxList_);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        row->setCheckState(Qt::Unchecked);
        // The row stores its calendar's index, which is read back through CalendarRole.
        row->setData(CalendarRole, static_cast<int>(i));
    }
    connect(calendarCbxList_, &QListWidget::itemChanged, this, &ExportDialog::calendarChecked);

    explainLbl_ = new QLabel(QStringLiteral("<html>") + text("calendar.ical.export.explain") + QStringLiteral("</html>"), this);
    explainLbl_->setTextFormat(Qt::RichText);
    explainLbl_->setWordWrap(true);
    explainLbl_->setAlignment(Qt::AlignLeading | Qt::AlignTop);

    exportBtn_ = new QPushButton(text("calendar.ical.export.export_button"), this);
    exportBtn_->setEnabled(false);
    cancelBtn_ = new QPushButton(text("calendar.ical.export.cancel_button"), this);
    connect(exportBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("EXPORT")); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("CANCEL")); });
}

void ExportDialog::drawUI() {
    auto* layout = new ExplicitLayout(this);
    // The height is the larger of the word-wrapped height for the inner width and the size hint.
    const int explainHeight = std::max(explainLbl_->heightForWidth(width() - 10), explainLbl_->sizeHint().height());
    layout->addWidget(explainLbl_, {[=](const QRect& r) { return QRect(10, 10, r.width() - 10, explainHeight); }, nullptr});

    calendarPnl_ = new QGroupBox(text("calendar.ical.export.calendars"), this);
    calendarPnl_->setAlignment(Qt::AlignLeading);
    auto* inner = new QVBoxLayout(calendarPnl_);
    inner->addWidget(calendarCbxList_);
    const QSize cancel = cancelBtn_->sizeHint();
    const QSize exportSize = exportBtn_->sizeHint();
    const int panelTop = 10 + explainHeight + 10;
    layout->addWidget(calendarPnl_, {[=](const QRect& r) {
                                         // The list stretches to fill the space between the
                                         // explanation and the button row, leaving 10 pixels above
                                         // and below the buttons.
                                         return QRect(10, panelTop, r.width() - 20, r.height() - cancel.height() - 20 - panelTop);
                                     },
                                     nullptr});
    layout->addWidget(cancelBtn_, {[=](const QRect& r) {
                                       return QRect(r.width() - 10 - cancel.width(), r.height() - 10 - cancel.height(), cancel.width(),
                                                    cancel.height());
                                   },
                                   nullptr});
    // Export sits 10 pixels left of Cancel on the same bottom line.
    layout->addWidget(exportBtn_, {[=](const QRect& r) {
                                       return QRect(r.width() - 10 - cancel.width() - 10 - exportSize.width(),
                                                    r.height() - 10 - cancel.height(), exportSize.width(), exportSize.height());
                                   },
                                   nullptr});
}

void ExportDialog::calendarChecked(QListWidgetItem* item) {
    // `checking_` stops the unchecking below from re-entering this handler through `itemChanged`.
    if (checking_ || !item) return;
    checking_ = true;
    // One calendar at a time: checking one unchecks the one checked before.
    if (item->checkState() == Qt::Checked) {
        for (int i = 0; i < calendarCbxList_->count(); ++i) {
            QListWidgetItem* other = calendarCbxList_->item(i);
            if (other != item && other->checkState() != Qt::Unchecked) other->setCheckState(Qt::Unchecked);
        }
    }
    checking_ = false;
    // `selectedCalendar_` is rebuilt from the list on each change; with no row checked it stays
    // empty and Export is disabled.
    selectedCalendar_.reset();
    QListWidgetItem* checked = nullptr;
    for (int i = 0; i < calendarCbxList_->count(); ++i)
        if (calendarCbxList_->item(i)->checkState() == Qt::Checked) checked = calendarCbxList_->item(i);
    if (checked) {
        selectedCalendar_ = calendars_.value(checked->data(CalendarRole).toInt());
        for (int i = 0; i < calendarCbxList_->count(); ++i) {
            QListWidgetItem* row = calendarCbxList_->item(i);
            // When a row is checked, each calendar's enabled flag follows its row. Unchecking the
            // last row leaves the flags as they were.
            calendars_.value(row->data(CalendarRole).toInt())->setEnabled(row->checkState() == Qt::Checked);
        }
    }
    exportBtn_->setEnabled(selectedCalendar_ != nullptr);
}

void ExportDialog::actionPerformed(const QString& command) {
    if (command == QLatin1String("EXPORT")) {
        exportCalendar();
    } else if (command == QLatin1String("CANCEL")) {
        cancel();
    }
}

void ExportDialog::exportCalendar() {
    LOG4CXX_DEBUG(logger, "UI: Export to ICal - Select Location");
    setCursor(Qt::WaitCursor);
    try {
        // Export is enabled only while a calendar is checked; without one, this error is logged
        // and nothing runs.
        if (!selectedCalendar_) throw std::logic_error("no calendar checked");
        FileChooserDialog chooser(this);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setType(FileChooserDialog::FILES_ONLY);
        chooser.setWindowTitle(text("calendar.ical.export.title"));
        chooser.setLabelText(QFileDialog::Accept, text("calendar.ical.dir_chooser.approve.button.name"));
        chooser.setFileFilter(&CalendarFileFilter::accept, CalendarFileFilter::getDescription());
        // The chooser starts with the calendar's name, made usable as a file name.
        chooser.selectFile(encode(selectedCalendar_->getName()));
        ChooserRun run;
        {
            std::lock_guard<std::mutex> lock(chooserMutex);
            // The hook is copied under the lock and run outside it.
            run = chooserRun;
        }
        std::pair<bool, QString> answer;
        if (run) {
            answer = run(chooser);
        } else {
            const bool approved = chooser.exec() == QDialog::Accepted;
            answer = {approved, chooser.selectedFiles().value(0)};
        }
        selectedFile_ = answer.second;
        // A cancelled chooser or an empty path stops here; `selectedFile_` still records the
        // answer.
        if (answer.first && !selectedFile_.isEmpty()) {
            const std::shared_ptr<BrCalendar> calendar = selectedCalendar_;
            const QString path = selectedFile_;
            // The worker never holds the dialog directly; the `QPointer` becomes null once the
            // dialog is destroyed.
            QPointer<ExportDialog> self(this);
            QThread* worker = QThread::create([self, calendar, path] {
                // `post` queues a step onto the application thread and runs it only if the dialog
                // still exists by then.
                auto post = [self](std::function<void(ExportDialog&)> step) {
                    QMetaObject::invokeMethod(qApp, [self, step] {
                        if (self) step(*self);
                    }, Qt::QueuedConnection);
                };
                bool failed = false;
                post([](ExportDialog& d) { d.exportBtn_->setEnabled(false); });
                try {
                    ICalTransformation::exportCalendar(*calendar, path);
                    post([](ExportDialog& d) { d.exportBtn_->setEnabled(true); });
                    // `report` is called from the worker thread and blocks it until the user
                    // closes the box.
                    if (self) self->report(true, calendar->getName(), path);
                } catch (const std::exception& e) {
                    LOG4CXX_DEBUG(logger, "UI: Export to ICal - Error " << e.what());
                    failed = true;
                    if (self) self->report(false, calendar->getName(), path);
                }
                // Runs after the message: a failure re-enables Export for another try, and success
                // closes the dialog.
                post([failed](ExportDialog& d) {
                    if (failed) {
                        d.isError_ = false;
                        d.exportBtn_->setEnabled(true);
                    } else {
                        d.dispose();
                    }
                });
            });
            worker->setObjectName(QStringLiteral("EXPORTER_THREAD"));
            // The thread object deletes itself once it finishes.
            connect(worker, &QThread::finished, worker, &QObject::deleteLater);
            exporterThr_ = worker;
            worker->start();
        }
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "UI: Export to ICal - " << e.what());
    }
    // The wait cursor goes once the chooser has closed; the export itself runs on without it.
    setCursor(Qt::ArrowCursor);
}

void ExportDialog::report(bool success, const QString& calendarName, const QString& path) {
    QString message;
    QString title;
    if (success) {
        message = QStringLiteral("<html>") + text("calendar.ical.export.success_popup.message");
        title = text("calendar.ical.export.success_popup.title");
    } else {
        message = QStringLiteral("<html>") + text("calendar.ical.export.error_popup.message");
        // The error text shows the canonical path when the file exists, otherwise the cleaned path
        // as given.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        message.replace(QStringLiteral("<cal_name>"), calendarName.toHtmlEscaped());
        message.replace(QStringLiteral("<path>"), (canonical.isEmpty() ? QDir::cleanPath(path) : canonical).toHtmlEscaped());
        title = text("calendar.ical.export.error_popup.title");
    }
    message.replace(QStringLiteral("<cal_name>"), calendarName.toHtmlEscaped());
    const int kind = success ? CustomOptionPane::INFORMATION_MESSAGE : CustomOptionPane::WARNING_MESSAGE;
    const QStringList options{text("option.ok")};
    // The box belongs to the user-interface thread; the worker waits until it is closed.
    QPointer<ExportDialog> self(this);
    QMetaObject::invokeMethod(qApp, [self, message, title, kind, options] {
        // The box is parented to the dialog, or to nothing if the dialog is gone.
        CustomOptionPane::showCustomConfirmDialog(self.data(), message, title, 0, kind, options);
    }, Qt::BlockingQueuedConnection);
    // The error flag is set only if the dialog outlived the box.
    if (!success && self) isError_ = true;
}

void ExportDialog::cancel() {
    // Asks a running worker to stop, then closes the dialog at once; the worker's later posted
    // steps find the dialog gone.
    if (exporterThr_ && exporterThr_->isRunning()) {
        LOG4CXX_DEBUG(logger, "UI: Interrupting");
        exporterThr_->requestInterruption();
    }
    LOG4CXX_DEBUG(logger, "UI: close Export to ICal dialog");
    dispose();
}

// Closing the dialog, `stopWorker` and the window's close button all go through `cancel`.
void ExportDialog::closeRvDialog() { cancel(); }

void ExportDialog::stopWorker() { cancel(); }

void ExportDialog::closeEvent(QCloseEvent* event) {
    cancel();
    event->accept();
}

} // namespace brelvo
