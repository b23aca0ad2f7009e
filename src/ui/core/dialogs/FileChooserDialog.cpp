/*
 * Wraps QFileDialog in the toolkit's own (non-native) dialog so that a proxy model can filter the
 * list. FilterProxy sends each row through accept(), which applies the image filter in image mode,
 * otherwise the custom filter, and otherwise shows everything. setType and setAsImageDialog store
 * a selection mode that applyMode maps to a QFileDialog file mode, and each filter change
 * invalidates the proxy so the list is filtered again. In image mode, an ImagePreview placed in
 * the dialog's grid follows the current file and shows its thumbnail.
 */
#include "ui/core/dialogs/FileChooserDialog.h"

#include "core/business/BConfiguration.h"
#include "core/util/ApplicationLauncher.h"

#include <QFileSystemModel>
#include <QGridLayout>
#include <QImageReader>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("FileChooserDialog");

// Byte limit above which image mode hides a file.
constexpr qint64 MAX_IMAGE_BYTES = 1024000;
constexpr int PREVIEW_SIZE = 150;

// Shows the chooser's list through its filter.
class FilterProxy : public QSortFilterProxyModel {
public:
    explicit FilterProxy(const FileChooserDialog* chooser) : chooser_(chooser) {}

protected:
    // Without a QFileSystemModel source, every row is shown; otherwise the row's column 0 gives
    // the file to test.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!model) return true;
        return chooser_->accept(model->fileInfo(model->index(row, 0, parent)));
    }

private:
    const FileChooserDialog* chooser_;
};

} // namespace

const QStringList FileChooserDialog::validExtensions = {"gif", "jpg", "jpeg", "png", "GIF", "JPG", "JPEG", "PNG"};

// "a.JPG": the dot is at 1 and the size is 5, so "jpg" is returned; for ".png" the dot is at 0,
// and for a name without a dot lastIndexOf gives -1, so both return empty.
QString FileChooserDialog::extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot >= fileName.size() - 1) return QString();
    return fileName.mid(dot + 1).toLower();
}

// Unreadable entries are hidden, folders included; readable folders always pass so the user can
// still navigate, and the size limit is checked before the extension.
bool FileChooserDialog::ImageFilter::accept(const QFileInfo& file) {
    if (!file.isReadable()) return false;
    if (file.isDir()) return true;
    if (file.size() > MAX_IMAGE_BYTES) return false;
    const QString extension = extensionOf(file.fileName());
    return !extension.isEmpty() && validExtensions.contains(extension);
}

FileChooserDialog::FileChooserDialog(QWidget* parent) : QFileDialog(parent) {
    // The list must go through our filters and take the preview: the toolkit's own dialog.
    setOption(QFileDialog::DontUseNativeDialog, true);
    proxy_ = new FilterProxy(this);
    setProxyModel(proxy_);
    if (!BConfiguration::isWindows()) setDirectory(ApplicationLauncher::getBrelvoDirectory());
    // The minimum and maximum are both set to dim_ (400 by 300), so the user cannot resize the
    // chooser.
    setSize();
    applyMode();
}

void FileChooserDialog::setSize() {
    setMinimumSize(dim_);
    setMaximumSize(dim_);
    resize(dim_);
}

void FileChooserDialog::applyMode() {
    switch (selectionMode_) {
    case DIRECTORIES_ONLY:
        setFileMode(QFileDialog::Directory);
        break;
    case FILES_AND_DIRECTORIES:
        setFileMode(QFileDialog::AnyFile);
        break;
    default:
        // Files-only mode depends on the accept mode when this runs: save mode also allows a new
        // name, open mode requires an existing file.
        setFileMode(acceptMode() == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        break;
    }
}

void FileChooserDialog::setType(int mode) {
    selectionMode_ = (mode == DIRECTORIES_ONLY || mode == FILES_AND_DIRECTORIES) ? mode : FILES_ONLY;
    applyMode();
}

void FileChooserDialog::setFileFilter(Filter filter, const QString& description) {
    filter_ = std::move(filter);
    // "*.ics" becomes "*.ics (*)". The pattern stays "*", so the filtering itself is left to the
    // proxy, and an empty description shows just "*".
    setNameFilter(description.isEmpty() ? QStringLiteral("*") : description + QStringLiteral(" (*)"));
    proxy_->invalidate();
}

bool FileChooserDialog::accept(const QFileInfo& file) const {
    if (useImageFilter_) return ImageFilter::accept(file);
    // An entry with an empty path passes without calling the filter.
    if (!filter_ || file.filePath().isEmpty()) return true;
    return filter_(file);
}

// Image mode always forces files-only selection. The preview is created and connected only once;
// turning image mode off hides it and clears its file instead of deleting it.
void FileChooserDialog::setAsImageDialog(bool image) {
    selectionMode_ = FILES_ONLY;
    applyMode();
    useImageFilter_ = image;
    if (image) {
        if (!preview_) {
            preview_ = new ImagePreview(this);
            connect(this, &QFileDialog::currentChanged, preview_, [this](const QString& path) { preview_->setFile(path); });
            connect(this, &QFileDialog::directoryEntered, preview_, [this](const QString&) { preview_->setFile(QString()); });
            // Adds the preview as a new rightmost column from row 1 downward; if the layout is not
            // a QGridLayout, the preview is left unplaced.
            if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(preview_, 1, grid->columnCount(), grid->rowCount() - 1, 1);
        }
        preview_->show();
        setNameFilter(ImageFilter::getDescription() + QStringLiteral(" (*)"));
    } else {
        if (preview_) {
            preview_->hide();
            preview_->setFile(QString());
        }
        setNameFilter(QStringLiteral("*"));
    }
    proxy_->invalidate();
}

FileChooserDialog::ImagePreview::ImagePreview(FileChooserDialog* chooser) : QWidget(chooser) {
    setFixedSize(PREVIEW_SIZE, PREVIEW_SIZE);
}

// A hidden preview only stores the path and drops the old thumbnail; showEvent loads the image
// later.
void FileChooserDialog::ImagePreview::setFile(const QString& path) {
    file_ = path;
    thumbnail_ = QPixmap();
    if (isVisible()) {
        loadImage();
        update();
    }
}

void FileChooserDialog::ImagePreview::loadImage() {
    thumbnail_ = QPixmap();
    if (file_.isEmpty() || QFileInfo(file_).isDir()) return;
    QImageReader reader(file_);
    const QImage image = reader.read();
    if (image.isNull()) {
        LOG4CXX_DEBUG(logger, "No preview of " << file_.toStdString() << ": " << reader.errorString().toStdString());
        return;
    }
    // Only wider images are scaled: 600 by 400 becomes 150 by 100, a 100-pixel-wide image stays as
    // it is, and height is not limited.
    const QImage shown = image.width() > PREVIEW_SIZE ? image.scaledToWidth(PREVIEW_SIZE, Qt::FastTransformation) : image;
    thumbnail_ = QPixmap::fromImage(shown);
}

void FileChooserDialog::ImagePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (thumbnail_.isNull()) loadImage();
}

void FileChooserDialog::ImagePreview::paintEvent(QPaintEvent*) {
    if (thumbnail_.isNull()) return;
    QPainter painter(this);
    // Centres the thumbnail, keeping it at least 5 pixels from the left and not above the top
    // edge.
    const int x = std::max(5, width() / 2 - thumbnail_.width() / 2);
    const int y = std::max(0, height() / 2 - thumbnail_.height() / 2);
    painter.drawPixmap(x, y, thumbnail_);
}

} // namespace brelvo
