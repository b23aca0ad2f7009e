#pragma once

#include "ui/core/utilities/component/RvDialog.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace brelvo {

class BrCalendar;
class FileChooserDialog;

// Writes one stored calendar to an iCalendar file: the user checks a calendar, picks the
// target file, and a worker writes it. A message box tells the outcome; after a success
// the dialog closes, after a failure it stays for another try.
class ExportDialog : public RvDialog {
    Q_OBJECT
public:
    // The files the chooser lists: folders, and files whose extension is "ics".
    class CalendarFileFilter {
    public:
        static bool accept(const QFileInfo& file);
        static QString getDescription() { return QStringLiteral("*.ics"); }
    };

    // Shows the chooser and gives the path it holds, and whether the user approved.
    using ChooserRun = std::function<std::pair<bool, QString>(FileChooserDialog& chooser)>;

    explicit ExportDialog(QWidget* owner = nullptr);
    ~ExportDialog() override;

    void actionPerformed(const QString& command);
    void closeRvDialog() override;
    // Does what Cancel does.
    void stopWorker();

    ExportDialog* getDialog() { return this; }
    const QString& getSelectedFile() const { return selectedFile_; }
    const std::shared_ptr<BrCalendar>& getSelectedCalendar() const { return selectedCalendar_; }
    // The proposed file name: every "\" and "/" made "-".
    static QString encode(const QString& name);

    QListWidget* calendarList() const { return calendarCbxList_; }
    QPushButton* exportButton() const { return exportBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    QThread* worker() const { return exporterThr_; }

    // Tests answer the chooser instead of a user (none: the chooser is shown).
    static void setChooserRunForTesting(ChooserRun run);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initDialog();
    void drawUI();
    void calendarChecked(QListWidgetItem* item);
    void exportCalendar();
    void cancel();
    // Shows a result box on the user-interface thread and waits until it is closed.
    void report(bool success, const QString& calendarName, const QString& path);

    QLabel* explainLbl_ = nullptr;
    QListWidget* calendarCbxList_ = nullptr;
    QGroupBox* calendarPnl_ = nullptr;
    QPushButton* exportBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QList<std::shared_ptr<BrCalendar>> calendars_;
    std::shared_ptr<BrCalendar> selectedCalendar_;
    QString selectedFile_;
    QPointer<QThread> exporterThr_;
    bool isError_ = false;
    bool checking_ = false;
};

} // namespace brelvo
