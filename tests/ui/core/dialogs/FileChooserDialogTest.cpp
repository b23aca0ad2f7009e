/*
 * Tests the file chooser. In image mode, its filter accepts folders and existing small image files
 * with an image extension. Its preview scales pictures down to 150 pixels wide and clears on an
 * empty path. Outside Windows it opens in the installation folder, and its type number selects the
 * file mode. Files are created in a temporary folder, and TearDown restores the platform name and
 * the installation folder for later tests.
 */
#include "ui/core/dialogs/FileChooserDialog.h"

#include "core/util/ApplicationLauncher.h"
#include "core/util/Platform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class FileChooserDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        Platform::resetForTesting();
        // Back to the folder the whole test program runs with, so later tests in the same
        // process still find the installation's settings.
        ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral(BV_RESOURCES));
    }

    // Creates a file of the given size with no real content, so only its name and size matter to
    // the filter.
    QString file(const QString& name, qint64 bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(bytes);
        return path;
    }
    // Writes a real red image, so the preview can decode and scale it.
    QString picture(const QString& name, int width, int height) {
        const QString path = dir.filePath(name);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(FileChooserDialogTest, ImageModeListsOnlySmallPictures) {
    struct Case {
        const char* name;
        qint64 bytes;
        bool listed;
    } cases[] = {
        {"big.png", 2000000, false}, {"photo.JPG", 500000, true}, {"icon.gif", 10, true},   {"scan.jpeg", 10, true},
        {".png", 10, false},         {"image.", 10, false},       {"notes.txt", 10, false}, {"noextension", 10, false},
    };
    FileChooserDialog chooser;
    chooser.setAsImageDialog(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooser.accept(QFileInfo(file(QString::fromLatin1(c.name), c.bytes))), c.listed);
    }
    // A folder is accepted, but a missing file is not, even with an image extension.
    EXPECT_TRUE(chooser.accept(QFileInfo(dir.path())));
    EXPECT_FALSE(chooser.accept(QFileInfo(dir.filePath(QStringLiteral("missing.png")))));

    // Back to plain use: everything is listed again and the preview goes.
    chooser.setAsImageDialog(false);
    EXPECT_FALSE(chooser.isImageDialog());
    EXPECT_TRUE(chooser.accept(QFileInfo(file(QStringLiteral("notes.txt"), 10))));
    ASSERT_NE(chooser.preview(), nullptr);
    EXPECT_FALSE(chooser.preview()->isVisibleTo(&chooser));
}

TEST_F(FileChooserDialogTest, PreviewScalesWidePicturesTo150) {
    struct Case {
        QSize picture;
        QSize thumbnail;
    } cases[] = {{{300, 200}, {150, 100}}, {{100, 80}, {100, 80}}};
    FileChooserDialog chooser;
    chooser.setAsImageDialog(true);
    FileChooserDialog::ImagePreview* preview = chooser.preview();
    ASSERT_NE(preview, nullptr);
    for (const Case& c : cases) {
        const QString path = picture(QStringLiteral("p%1.png").arg(c.picture.width()), c.picture.width(), c.picture.height());
        preview->setFile(path);
        preview->loadImage();
        EXPECT_EQ(preview->thumbnail().size(), c.thumbnail);
    }
    // An empty path leaves a null thumbnail.
    preview->setFile(QString());
    preview->loadImage();
    EXPECT_TRUE(preview->thumbnail().isNull());
}

TEST_F(FileChooserDialogTest, OutsideWindowsItOpensInTheInstallationFolder) {
    Platform::setOsNameForTesting(QStringLiteral("Linux"));
    ApplicationLauncher::setBrelvoDirectoryForTesting(dir.path());
    FileChooserDialog chooser;
    EXPECT_EQ(QDir(chooser.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(chooser.size(), QSize(400, 300));
    EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
    struct Mode {
        int type;
        QFileDialog::FileMode mode;
    } modes[] = {{0, QFileDialog::ExistingFile}, {1, QFileDialog::Directory}, {2, QFileDialog::AnyFile}, {7, QFileDialog::ExistingFile}};
    for (const Mode& m : modes) {
        chooser.setType(m.type);
        EXPECT_EQ(chooser.fileMode(), m.mode) << m.type;
    }
}

} // namespace
} // namespace brelvo
