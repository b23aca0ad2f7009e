#pragma once

class QFileDialog;

namespace brelvo {

class FileChooserDialog;

// Hands out the one shared file chooser, made on first request, in file or image mode.
class FileChooserFactory {
public:
    // The shared chooser in file mode; the flag is not used.
    static FileChooserDialog* getFileChooserDialog(bool unused = false);
    // The shared chooser in image mode.
    static FileChooserDialog* getImageChooserDialog();
    // The shared chooser in file mode, as the platform's file chooser.
    static QFileDialog* getFileChooser();

    // Tests: forget (and delete) the shared chooser.
    static void resetForTesting();
};

} // namespace brelvo
