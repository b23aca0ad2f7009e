/*
 * Keeps one FileChooserDialog, created on first request under a mutex and held in a QPointer.
 * Every getter returns the same object after setting its mode, so the mode lasts until the next
 * getter call.
 */
#include "ui/core/utilities/FileChooserFactory.h"

#include "ui/core/dialogs/FileChooserDialog.h"

#include <QPointer>
#include <mutex>

namespace brelvo {

namespace {
std::mutex creation;
QPointer<FileChooserDialog> fileChooserDialog;

FileChooserDialog* shared() {
    std::lock_guard<std::mutex> lock(creation);
    // QPointer becomes null when the dialog is destroyed, so the next request creates a new one.
    if (!fileChooserDialog) fileChooserDialog = new FileChooserDialog();
    return fileChooserDialog;
}
} // namespace

FileChooserDialog* FileChooserFactory::getFileChooserDialog(bool) {
    FileChooserDialog* dialog = shared();
    dialog->setAsImageDialog(false);
    return dialog;
}

FileChooserDialog* FileChooserFactory::getImageChooserDialog() {
    FileChooserDialog* dialog = shared();
    dialog->setAsImageDialog(true);
    return dialog;
}

QFileDialog* FileChooserFactory::getFileChooser() { return getFileChooserDialog(); }

void FileChooserFactory::resetForTesting() {
    std::lock_guard<std::mutex> lock(creation);
    delete fileChooserDialog.data();
    fileChooserDialog = nullptr;
}

} // namespace brelvo
