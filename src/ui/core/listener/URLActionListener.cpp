/*
 * Opens the stored address through the application launcher on every command, whatever the event
 * says.
 */
#include "ui/core/listener/URLActionListener.h"

#include "core/util/ApplicationLauncher.h"

namespace brelvo {

void URLActionListener::actionPerformed(const ActionEvent&) { ApplicationLauncher::openURL(url_); }

} // namespace brelvo
