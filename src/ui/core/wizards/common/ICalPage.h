#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <QFileInfo>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QThread;

namespace brelvo {

class RvTextField;

// Takes the address of an iCalendar source (a web or webcal address, or a local ".ics"
// file picked in a file browser), checks on a thread of its own that it yields an
// iCalendar calendar that no stored source uses yet, and then moves the wizard on by
// itself. A page serving one side of a connector (index 1 or 2) suffixes its keys.
class ICalPage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message { ERROR_CAL_EXIST = 0, ERROR_CAL_NOT_FOUND = 1, CLEAR = 2, VALIDATING = 3, NOT_ONLINE = 4 };

    // The file browser's filter: folders, and files whose extension is "ics" in any case.
    class ICalFilter : public QSortFilterProxyModel {
    public:
        using QSortFilterProxyModel::QSortFilterProxyModel;
        static bool accept(const QFileInfo& file);
        static QString getDescription() { return QStringLiteral("iCal Files Only"); }

    protected:
        bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    };

    explicit ICalPage(int index = 0, QWidget* parent = nullptr);
    ~ICalPage() override;

    // "ical.url", "nav.properties_type" = "ical", "ical.is_local" and, once checked, the
    // address to store under "ical.source"; starts a check when none was kept yet.
    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;

    // The browse button.
    void actionPerformed(const QString& command);

    // Tests: what the file browser answers (an empty text for a cancelled browser).
    static void setFileChooserForTesting(std::function<QString()> chooser);
    // Tests: waits for the running check and delivers its result; false on time-out.
    bool waitForCheckForTesting(int timeoutMs = 10000);
    RvTextField* urlField() const { return urlFld_; }
    QPushButton* browseButton() const { return localSourceBtn_; }
    QLabel* statusLabel() const { return errorLbl_; }
    Message shownMessage() const { return shown_; }

private:
    struct CheckResult;
    void init();
    void drawGui();
    void startCheck();
    void applyCheck(const CheckResult& result);
    void showMessage(Message message);
    void setInputsEnabled(bool enabled);
    void urlEdited();
    QString key(const char* base) const;

    std::atomic<bool> isValidUrl_{false};
    QString urlString_;
    QString fromLocalSource_ = QStringLiteral("FALSE");
    Message shown_ = CLEAR;
    QLabel* titleLbl_ = nullptr;
    QLabel* explanationLbl_ = nullptr;
    QLabel* urlLbl_ = nullptr;
    QLabel* accessLbl_ = nullptr;
    QLabel* accessExplainLbl_ = nullptr;
    QLabel* errorLbl_ = nullptr;
    RvTextField* urlFld_ = nullptr;
    QPushButton* localSourceBtn_ = nullptr;
    QComboBox* accessCbx_ = nullptr;
    QPointer<QThread> thread_;
};

} // namespace brelvo
