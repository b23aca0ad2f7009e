#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/calendar/BrCalendar.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QList>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace brelvo {

class RvTextField;
class SourceTable;
class UICalendarMgr;

// "Zovadivor Details": one connector with its sources. The user renames it, takes
// sources out, adds or shares one, opens a source's account, cleans it up or deletes
// it. Removed sources and the new name are held on screen until Save, which asks
// before anything is deleted and stores through the calendar manager.
class EditCalendarDialog : public RvDialog, public BrelvoEventListener {
    Q_OBJECT
public:
    static constexpr int HGAP = 10;
    static constexpr int VGAP = 10;
    static constexpr int BORDER_GAP = 15;
    static constexpr int MAX_SOURCES = 4;

    explicit EditCalendarDialog(std::shared_ptr<BrCalendar> calendar, QWidget* owner = nullptr);
    ~EditCalendarDialog() override;

    void actionPerformed(const QString& command);
    void uiEventOccurred(const BrelvoEvent& event) override;
    const std::shared_ptr<BrCalendar>& getSelectedCalendar() const { return calendar_; }
    // The distinct kinds of the outside sources, at most three, joined by ", ".
    static QString kindsText(const BrCalendar& calendar);

    QLabel* sourceLabel() const { return sourceLbl_; }
    QLabel* sourceErrorLabel() const { return sourceErrorLbl_; }
    RvTextField* nameField() const { return calendarNameFld_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    QPushButton* deleteButton() const { return deleteBtn_; }
    QPushButton* cleanupButton() const { return cleanupBtn_; }
    QToolButton* addSourceButton() const { return addSourceBtn_; }
    QToolButton* removeSourceButton() const { return removeSourceBtn_; }
    SourceTable* sourceTable() const { return sourceTable_.get(); }
    const QList<std::shared_ptr<SyncSource>>& deleteList() const { return deleteList_; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    void saveCalendarDetails();
    // True when the command may go on after the question about unsaved changes.
    bool askSaveBeforeLeaving();
    void cleanupCalendar();
    void nameReleased(int key);
    void abortSave();
    static void track(const char* name);

    std::shared_ptr<BrCalendar> calendar_;
    UICalendarMgr* calMgr_ = nullptr;
    bool save_ = false;
    const QString syncName_;
    QList<std::shared_ptr<SyncSource>> deleteList_;
    std::unique_ptr<SourceTable> sourceTable_;
    QLabel* sourceLbl_ = nullptr;
    QLabel* sourceErrorLbl_ = nullptr;
    RvTextField* calendarNameFld_ = nullptr;
    QCheckBox* syncCheckBox_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* deleteBtn_ = nullptr;
    QPushButton* cleanupBtn_ = nullptr;
    QToolButton* addSourceBtn_ = nullptr;
    QToolButton* removeSourceBtn_ = nullptr;
};

} // namespace brelvo
