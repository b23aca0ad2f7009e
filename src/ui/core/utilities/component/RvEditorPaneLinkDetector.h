#pragma once

#include <QStringList>
#include <QTextEdit>

class QMenu;

namespace brelvo {

// A rich-text editor for notes that turns web addresses into real links while the
// user types (trailing punctuation and blanks stay outside the link), shows a plain
// text with line breaks and tabs in its HTML form, keeps a character limit, and opens
// a link in the browser on a left click.
class RvEditorPaneLinkDetector : public QTextEdit {
    Q_OBJECT
public:
    // The addresses the pane links: http and https addresses, and mail addresses.
    static const QString URL_REGEX;

    explicit RvEditorPaneLinkDetector(const QFont& font, QWidget* parent = nullptr);

    void setCharLimit(int limit) { charLimit_ = limit; }
    int getCharLimit() const { return charLimit_; }

    // Shows a plain text: line breaks and tabs in HTML form, addresses as links. The
    // text is escaped first, so markup in it shows as typed.
    void setBreakLinesAndUrl(const QString& text);
    // Every address in `text` wrapped as "<a href='address'>address</a>".
    static QString insertUrl(const QString& text);
    // The addresses of a text, each without trailing punctuation.
    static QStringList findLinks(const QString& text);
    // The document's text without one leading line break.
    QString getPlainText() const;
    // The link target at a document position, or empty.
    QString linkAt(int position) const;

    // "CUT", "COPY", "PASTE" of the context menu.
    void actionPerformed(const QString& command);
    QMenu* createPopupMenu();

    bool limitBoxPending() const { return limitBoxPending_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Re-links the text blocks touched by a change.
    void computeLinks(int position, int length);
    bool refusesInsertion(int count);

    int charLimit_;
    bool computing_ = false;
    bool limitBoxPending_ = false;
    bool dragged_ = false;
};

} // namespace brelvo
