#pragma once

#include <QPlainTextEdit>

class QMenu;

namespace brelvo {

// The program's multi-line text input, with the same limit, menu, keys, double
// click and tool tip as RvTextField. Its menu shows at every right click, with
// entries disabled as need be.
class RvTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RvTextArea(QWidget* parent = nullptr) : RvTextArea(0, 0, parent) {}
    RvTextArea(int rows, int columns, QWidget* parent = nullptr);
    ~RvTextArea() override;

    void setCharLimit(int limit) { charLimit_ = limit; }
    int getCharLimit() const { return charLimit_; }

    // The program's text: "&lt;"/"&gt;" become "<"/">"; a text longer than the limit
    // is kept whole and logged.
    void setText(const QString& text);
    QString getText() const { return toPlainText(); }
    // Wraps long lines at the area's width; `atWords` keeps words whole.
    void setLineWrap(bool wrap);
    void setWrapStyleWord(bool atWords);

    QString getFormattedString();
    QMenu* createPopupMenu();
    QSize sizeHint() const override;

    bool limitBoxPending() const { return limitBoxPending_; }

signals:
    void editedThroughMenu();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // True (and the limit box on its way) when inserting `count` characters over the
    // selection would grow the text past the limit.
    bool refusesInsertion(int count);

    int rows_ = 0;
    int columns_ = 0;
    int charLimit_;
    bool wordWrap_ = false;
    bool limitBoxPending_ = false;
};

} // namespace brelvo
