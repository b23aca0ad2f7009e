#pragma once

#include "ui/core/utilities/component/BlockableFrame.h"

#include <QDialog>

namespace brelvo {

class BlockerPane;

// The base of every dialog of the program: Escape closes it (unless switched off),
// and in product variants other than this connector program it veils its owner while
// it is up. This program runs as ZOVADIV, where nothing is veiled.
class RvDialog : public QDialog, public BlockableFrame {
    Q_OBJECT
public:
    explicit RvDialog(QWidget* owner = nullptr, bool modal = false);
    RvDialog(QWidget* owner, const QString& title, bool modal = false);
    ~RvDialog() override;

    // Closes the dialog; what Escape invokes. Subclasses may close differently.
    virtual void closeRvDialog();
    void setBlocked(bool blocked) override;
    void setEscapeKey(bool enabled) { hasEscapeKey_ = enabled; }
    bool hasEscapeKey() const { return hasEscapeKey_; }
    bool isZovadiv() const { return isZovadiv_; }
    BlockerPane* blockedPane() const { return blockedPane_; }

    void setVisible(bool visible) override;
    // Closes the dialog for good (ends a modal run), clearing the owner's veil first.
    void dispose();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init();
    void escapePressed();
    void blockOwner(bool blocked);

    BlockerPane* blockedPane_ = nullptr;
    bool hasEscapeKey_ = true;
    bool isZovadiv_ = true;
};

} // namespace brelvo
