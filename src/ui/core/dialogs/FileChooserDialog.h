#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>

class QSortFilterProxyModel;

namespace brelvo {

// The program's file chooser: a fixed-size chooser that opens in the installation folder
// outside Windows, lists only the files its filter accepts, and in image mode offers only
// small readable pictures with a thumbnail of the selected one beside the list.
class FileChooserDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int FILES_ONLY = 0;
    static constexpr int DIRECTORIES_ONLY = 1;
    static constexpr int FILES_AND_DIRECTORIES = 2;
    static const QStringList validExtensions;

    // Which files the chooser lists (folders are the filter's business too).
    using Filter = std::function<bool(const QFileInfo& file)>;

    // The pictures the image mode offers.
    class ImageFilter {
    public:
        static bool accept(const QFileInfo& file);
        static QString getDescription() { return QStringLiteral("*.gif, *.jpg, *.jpeg, *.png"); }
    };

    // The thumbnail beside the list in image mode: the selected picture at most 150 wide.
    class ImagePreview : public QWidget {
    public:
        explicit ImagePreview(FileChooserDialog* chooser);
        void setFile(const QString& path);
        void loadImage();
        const QPixmap& thumbnail() const { return thumbnail_; }

    protected:
        void paintEvent(QPaintEvent* event) override;
        void showEvent(QShowEvent* event) override;

    private:
        QString file_;
        QPixmap thumbnail_;
    };

    explicit FileChooserDialog(QWidget* parent = nullptr);

    // 0 files only, 1 folders only, 2 both; anything else files only.
    void setType(int mode);
    void setAsImageDialog(bool image);
    bool isImageDialog() const { return useImageFilter_; }
    // The filter the list is shown through (none: every file), with its description.
    void setFileFilter(Filter filter, const QString& description);
    bool accept(const QFileInfo& file) const;
    ImagePreview* preview() const { return preview_; }
    // The extension of a file name: the part after its last dot, lower-cased, when that dot
    // is neither the first nor the last character; empty otherwise.
    static QString extensionOf(const QString& fileName);

private:
    void setSize();
    void applyMode();

    QSize dim_{400, 300};
    bool useImageFilter_ = false;
    int selectionMode_ = FILES_ONLY;
    Filter filter_;
    QSortFilterProxyModel* proxy_ = nullptr;
    ImagePreview* preview_ = nullptr;
};

} // namespace brelvo
