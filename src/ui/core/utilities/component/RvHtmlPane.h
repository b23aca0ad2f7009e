#pragma once

#include "ui/core/utilities/component/RvTextArea.h"

#include <QList>
#include <optional>

namespace brelvo {

// A multi-line text for notes that keeps its text plain and shows every web address in
// it as a coloured, underlined link that opens in the browser on a click. The link look
// is drawn over the text, never written into it, so undo and redo step through text
// changes only.
class RvHtmlPane : public RvTextArea {
    Q_OBJECT
public:
    struct Link {
        int start = 0;
        int length = 0;
        QString target;
        bool operator==(const Link& other) const = default;
    };
    static QColor linkColor() { return QColor(0, 0, 225); }

    explicit RvHtmlPane(QWidget* parent = nullptr);

    // The whole text without blanks at either end.
    QString getText() const;
    // The addresses of the text: each must be followed by a blank character.
    static QList<Link> findLinks(const QString& text);
    QList<Link> links() const { return findLinks(toPlainText()); }
    // The link at a text position, if any.
    std::optional<Link> linkAt(int position) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool dragged_ = false;
};

} // namespace brelvo
