#include "ui/core/listener/URLActionListener.h"

#include "ui/core/utilities/UrlOpener.h"

namespace brelvo {

void URLActionListener::actionPerformed(const ActionEvent&) { UrlOpener::open(url_); }

} // namespace brelvo
