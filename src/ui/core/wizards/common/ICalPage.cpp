/*
 * Handles the iCalendar page, where the user types a web or file address or picks a local .ics
 * file. Pressing Next calls getValues, which starts a worker through startCheck while no address
 * has passed a check. The worker validates the address with the calendar manager and looks for it
 * among the stored sources. applyCheck then shows the outcome or, on success, stores the address
 * in urlString_ and advances the wizard. isValidUrl_ and urlString_ are the state these steps
 * share, and setValues resets both.
 */
#include "ui/core/wizards/common/ICalPage.h"

#include "ui/core/UICalendarMgr.h"
#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/TextFieldCharacterLimits.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ICalPage");

// When a test sets this chooser, actionPerformed calls it instead of opening the file dialog.
// Being static, it stays set for every page until it is replaced.
std::function<QString()>& fileChooserSeam() {
    static std::function<QString()> chooser;
    return chooser;
}

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);
} // namespace

struct ICalPage::CheckResult {
    bool empty = false;
    std::optional<QString> address;
    bool duplicate = false;
};

bool ICalPage::ICalFilter::accept(const QFileInfo& file) {
    if (file.isDir()) return true;
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must be neither the first nor the last character, so "a.ICS" passes while ".ics" and
    // "a." are rejected; folders always pass so the user can navigate.
    if (dot <= 0 || dot >= name.size() - 1) return false;
    return name.mid(dot + 1).toLower() == QStringLiteral("ics");
}

bool ICalPage::ICalFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Any source model other than a file system model is shown unfiltered.
    if (!model) return true;
    return accept(model->fileInfo(model->index(row, 0, parent)));
}

ICalPage::ICalPage(int index, QWidget* parent) : RvWizardPanel(parent) {
    setIndex(index);
    init();
    drawGui();
}

ICalPage::~ICalPage() = default;

QString ICalPage::key(const char* base) const {
    return QString::fromLatin1(base) + getIndexString();
}

void ICalPage::init() {
    titleLbl_ = new QLabel(text("wizard.calendar.ical.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    explanationLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.ical.explanation"), this);
    explanationLbl_->setWordWrap(true);
    urlLbl_ = new QLabel(text("wizard.calendar.ical.url"), this);
    accessLbl_ = new QLabel(text("wizard.calendar.ical.access_type"), this);
    accessLbl_->hide();
    accessExplainLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.ical.access_explanation"), this);
    accessExplainLbl_->setWordWrap(true);

    localSourceBtn_ = new QPushButton(IconFactory(IconFactory::TREE_FOLDER).getIcon(), QString(), this);
    localSourceBtn_->setObjectName(QStringLiteral("OPEN_FILE_BROWSER"));
    localSourceBtn_->setFixedSize(20, 21);
    connect(localSourceBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("OPEN_FILE_BROWSER")); });

    urlFld_ = new RvTextField(40, this);
    urlFld_->setCharLimit(TextFieldCharacterLimits::CALENDAR_URL);
    connect(urlFld_, &QLineEdit::textEdited, this, [this] { urlEdited(); });

    accessCbx_ = new QComboBox(this);
    accessCbx_->addItems({text("calendarDialog.outlook.import_read_only"), text("calendarDialog.outlook.import_read_write"),
                          text("calendarDialog.outlook.synchronize")});
    accessCbx_->setCurrentIndex(0);
    accessCbx_->setEnabled(false);
    accessCbx_->hide();

    errorLbl_ = new QLabel(this);
    errorLbl_->setTextFormat(Qt::PlainText);
    errorLbl_->setFont(RvFont(RvFont::Point11).font());
    showMessage(CLEAR);
}

void ICalPage::drawGui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explanationLbl_);
    layout->addSpacing(VGAP);
    auto* row = new QGridLayout;
    row->setHorizontalSpacing(2 * HGAP);
    row->addWidget(urlLbl_, 0, 0);
    auto* field = new QHBoxLayout;
    field->setSpacing(2);
    field->addWidget(urlFld_, 1);
    field->addWidget(localSourceBtn_);
    row->addLayout(field, 0, 1);
    row->addWidget(accessExplainLbl_, 1, 1);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
}

void ICalPage::showMessage(Message message) {
    shown_ = message;
    QString line;
    QColor colour;
    bool busy = false;
    switch (message) {
    case ERROR_CAL_EXIST: line = text("wizard.calendar.google.error.cal_exists"); colour = ERROR_COLOUR; break;
    case ERROR_CAL_NOT_FOUND: line = text("wizard.calendar.ical.error"); colour = ERROR_COLOUR; break;
    case VALIDATING: line = text("wizard.calendar.ical.validating"); colour = PROGRESS_COLOUR; busy = true; break;
    case NOT_ONLINE: line = QStringLiteral("Error. Please check your connection"); colour = ERROR_COLOUR; break;
    case CLEAR: break;
    }
    errorLbl_->setText(line);
    // CLEAR leaves the colour invalid, so the label keeps its previous colour and shows empty
    // text.
    if (colour.isValid()) ContentPanel::setTextColour(errorLbl_, colour);
    // The tooltip repeats the line only for the busy validating message.
    errorLbl_->setToolTip(busy ? line : QString());
}

void ICalPage::setInputsEnabled(bool enabled) {
    urlFld_->setEnabled(enabled);
    localSourceBtn_->setEnabled(enabled);
}

void ICalPage::startCheck() {
    showMessage(VALIDATING);
    const QString typed = urlFld_->text();
    // Only addresses starting with http or webcal need a connection; local paths are checked
    // offline.
    const bool web = typed.startsWith(QStringLiteral("http")) || typed.startsWith(QStringLiteral("webcal"));
    if (web && !BConfiguration::isOnline()) {
        isValidUrl_ = false;
        showMessage(NOT_ONLINE);
        return;
    }
    // Next is blocked and the inputs are locked until applyCheck runs; after a successful check
    // the inputs stay locked as the wizard moves on.
    firePageInvalidEvent();
    setInputsEnabled(false);

    auto result = std::make_shared<CheckResult>();
    const QString address = typed.trimmed();
    UICalendarMgr* manager = &calendarManager();
    thread_ = startWorker([result, address, manager] {
        // A blank address ends the check without an error message.
        if (address.isEmpty()) {
            result->empty = true;
            return;
        }
        auto& calendars = *manager;
        result->address = calendars.validateICalUrl(address);
        // An address the manager cannot validate leaves result->address empty, and the duplicate
        // search is skipped.
        if (!result->address) return;
        // Stored feeds may hold either form of a web address.
        QString webcal = *result->address;
        webcal.replace(QStringLiteral("http://"), QStringLiteral("webcal://"));
        for (const auto& source : calendars.loadSources()) {
            if (source->getSource() == webcal || source->getSource() == *result->address) {
                result->duplicate = true;
                break;
            }
        }
    }, [this, result] { applyCheck(*result); });
}

void ICalPage::applyCheck(const CheckResult& result) {
    if (result.empty) {
        setInputsEnabled(true);
        isValidUrl_ = false;
        return;
    }
    if (!result.address) {
        LOG4CXX_INFO(logger, "Not an iCalendar calendar: " << urlFld_->text().toStdString());
        showMessage(ERROR_CAL_NOT_FOUND);
        setInputsEnabled(true);
        urlFld_->setFocus();
        isValidUrl_ = false;
        return;
    }
    if (result.duplicate) {
        showMessage(ERROR_CAL_EXIST);
        urlFld_->setFocus();
        isValidUrl_ = false;
        setInputsEnabled(true);
        urlString_.clear();
        return;
    }
    // urlString_ holds the validated form the manager returned, which may differ from the typed
    // text that getValues writes as ical.url.
    urlString_ = *result.address;
    isValidUrl_ = true;
    fireNextPage();
}

WizardValues ICalPage::getValues() {
    // Without a checked address this starts a check and returns at once, so the map lacks
    // ical.source. Once a check has succeeded, later calls include it and start no new check.
    if (urlString_.isEmpty()) startCheck();
    WizardValues values{{key("ical.url"), urlFld_->text()},
                        {key("nav.properties_type"), QStringLiteral("ical")},
                        {key("ical.is_local"), fromLocalSource_}};
    if (!urlString_.isEmpty()) values.insert(key("ical.source"), urlString_);
    return values;
}

WizardValues ICalPage::getValues(int n) {
    if (n > 0) return getValues();
    // For n of 0 or less every key the page owns is returned blank.
    return {{key("ical.url"), QString()}, {key("nav.properties_type"), QString()}, {key("ical.is_local"), QString()},
            {key("ical.source"), QString()}};
}

bool ICalPage::isPageValid() {
    return isValidUrl_;
}

void ICalPage::setValues(const WizardValues& values) {
    // A new visit forgets the last checked address, so the next getValues checks again.
    isValidUrl_ = false;
    urlString_.clear();
    urlFld_->setText(values.value(key("ical.url")).toString());
    showMessage(CLEAR);
    setInputsEnabled(true);
    QPointer<RvTextField> field(urlFld_);
    // Focus is set after pending events have run, and the QPointer skips the call if the field no
    // longer exists by then.
    QMetaObject::invokeMethod(this, [field] {
        if (field) field->setFocus();
    }, Qt::QueuedConnection);
    // The valid event enables Next for any text, while isPageValid still answers false until a
    // check succeeds.
    if (!urlFld_->text().isEmpty()) firePageValidEvent();
    else firePageInvalidEvent();
    update();
}

void ICalPage::urlEdited() {
    // Typing marks the address as not coming from a local file. Spaces are removed before the
    // emptiness test, so a field holding only spaces counts as empty.
    fromLocalSource_ = QStringLiteral("FALSE");
    QString compact = urlFld_->text();
    compact.remove(QLatin1Char(' '));
    if (!compact.isEmpty()) {
        firePageValidEvent();
    } else {
        showMessage(CLEAR);
        firePageInvalidEvent();
    }
}

void ICalPage::actionPerformed(const QString& command) {
    if (command != QStringLiteral("OPEN_FILE_BROWSER")) return;
    QString chosen;
    if (fileChooserSeam()) {
        chosen = fileChooserSeam()();
    } else {
        // The wait cursor covers only the building of the dialog and is removed before the dialog
        // opens.
        window()->setCursor(Qt::WaitCursor);
        QFileDialog chooser(this, text("calendar.ical.dialog.title"));
        chooser.setFileMode(QFileDialog::ExistingFile);
        // Qt applies a proxy model only to a non-native dialog. The name filter lets every file
        // through, and ICalFilter keeps only folders and .ics files.
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setNameFilter(ICalFilter::getDescription() + QStringLiteral(" (*)"));
        chooser.setProxyModel(new ICalFilter(&chooser));
        window()->unsetCursor();
        if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) chosen = chooser.selectedFiles().first();
    }
    if (chosen.isEmpty()) return;
    // setText does not emit textEdited, so urlEdited does not reset fromLocalSource_, which is set
    // to TRUE below.
    urlFld_->setText(QFileInfo(chosen).absoluteFilePath());
    startCheck();
    // The check runs on: the page is valid here only when an earlier check already was.
    if (isPageValid()) {
        showMessage(CLEAR);
        firePageValidEvent();
    } else {
        firePageInvalidEvent();
    }
    fromLocalSource_ = QStringLiteral("TRUE");
}

void ICalPage::setFileChooserForTesting(std::function<QString()> chooser) {
    fileChooserSeam() = std::move(chooser);
}

bool ICalPage::waitForCheckForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
