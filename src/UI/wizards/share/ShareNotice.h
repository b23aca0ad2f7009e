#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace brelvo {

class RvLabel;

// The one-line progress and failure notice of the share pages: bold, with the loading
// picture while an upload runs and the idle one otherwise.
class ShareNotice {
public:
    enum Kind { IDLE, WORKING, FAILED };

    static RvLabel* create(QWidget* parent);
    static void show(RvLabel* label, Kind kind);
    // Whether the label shows the failure colour.
    static bool isFailure(const RvLabel* label);
};

} // namespace brelvo
