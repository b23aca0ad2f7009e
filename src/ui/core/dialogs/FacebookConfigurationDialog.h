#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/Tag.h"
#include "core/model/calendar/BrCalendar.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QList>
#include <memory>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace brelvo {

class LinkLabel;

// What the program publishes to Facebook: the calendars that take part and whether all
// their events or only the events tagged for Facebook. From here the user connects the
// account again (the Facebook wizard) or stops sharing.
class FacebookConfigurationDialog : public RvDialog, public BrelvoEventListener {
    Q_OBJECT
public:
    explicit FacebookConfigurationDialog(QWidget* parent = nullptr);
    ~FacebookConfigurationDialog() override;

    void actionPerformed(const QString& command);
    void uiEventOccurred(const BrelvoEvent& event) override;
    // Stores the ticks and the choice of events, then asks for the list to be refreshed.
    void save();

    QListWidget* calendarList() const { return calendarList_; }
    QRadioButton* allEventsButton() const { return allEventsRdBtn_; }
    QRadioButton* taggedEventsButton() const { return taggedEventsRdBtn_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* closeButton() const { return closeBtn_; }
    QPushButton* stopShareButton() const { return stopShareBtn_; }
    LinkLabel* setupLink() const { return setupLnk_; }
    const QList<std::shared_ptr<BrCalendar>>& calendars() const { return calendars_; }

private:
    void setCheckedCalendars();
    void setEnabledFeatures();

    QList<std::shared_ptr<BrCalendar>> calendars_;
    QList<Tag> facebookTagList_;
    LinkLabel* setupLnk_ = nullptr;
    QRadioButton* allEventsRdBtn_ = nullptr;
    QRadioButton* taggedEventsRdBtn_ = nullptr;
    QListWidget* calendarList_ = nullptr;
    QPushButton* stopShareBtn_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
};

} // namespace brelvo
