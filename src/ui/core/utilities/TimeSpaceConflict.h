#pragma once

#include <QPointer>
#include <QString>

class QCheckBox;
class QWidget;

namespace brelvo {

class TimeSpace;

// The check before an event or task is saved: it asks the user to confirm when the
// item lies in the past or when its calendar already holds an event at that time, and
// lets the user switch each question off for the future.
class TimeSpaceConflict {
public:
    static constexpr int SAVE = -1;

    explicit TimeSpaceConflict(QWidget* parent);

    // SAVE when the item may be saved; otherwise the answer of the declined question
    // (2 for Cancel).
    int checkForTimeConflicts(const TimeSpace& span);
    // A new "Always show this message" check box, ticked.
    static QCheckBox* getCheckBox(QWidget* parent = nullptr);

private:
    // Asks the question of the two keys; true when the check box was left ticked.
    bool ask(const char* titleKey, const char* bodyKey);

    QPointer<QWidget> parentComponent_;
    QString msgTitle_;
    QString msgBody_;
    int userResponse_ = 2;
};

} // namespace brelvo
