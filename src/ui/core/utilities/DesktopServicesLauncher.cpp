/*
 * Sends web addresses to UrlOpener as fully encoded text and opens files through QDesktopServices;
 * any file URL that is not local returns false without being opened.
 */
#include "ui/core/utilities/DesktopServicesLauncher.h"

#include "ui/core/utilities/UrlOpener.h"

#include <QDesktopServices>

namespace brelvo {

bool DesktopServicesLauncher::openUrl(const QUrl& url) { return UrlOpener::open(url.toString(QUrl::FullyEncoded)); }

bool DesktopServicesLauncher::openFile(const QUrl& file) { return file.isLocalFile() && QDesktopServices::openUrl(file); }

} // namespace brelvo
