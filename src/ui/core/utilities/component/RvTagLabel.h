#pragma once

#include "core/model/Tag.h"
#include "ui/core/listener/ActionListener.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <vector>

class QLabel;

namespace brelvo {

class StyledLabel;

// The tags of an item as one row of small removable labels, the newest first from the
// left. Tags that do not fit are hidden and counted at the right end; clicking a tag
// removes it from the strip and tells the owner.
class RvTagLabel : public QWidget, public ActionListener {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;

    // One tag: its name underlined (a Facebook tag with the Facebook mark) and a delete
    // mark that shows while the pointer is over the tag.
    class TagPanel : public QWidget {
    public:
        TagPanel(RvTagLabel& owner, const Tag& tag, QWidget* parent);
        // Listeners are told in the order added; the panel does not own them.
        void addActionListener(ActionListener* listener) { listeners_.push_back(listener); }
        const Tag& getTag() const { return tag_; }
        StyledLabel* tagLabel() const { return tagLbl_; }
        QLabel* deleteLabel() const { return deleteLbl_; }
        bool isDeleteHovered() const { return hovered_; }
        QSize sizeHint() const override { return size_; }

    protected:
        bool event(QEvent* event) override;
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        void showMark(bool shown, bool hovered);
        void fire();

        QIcon clearIcon_, clearHoverIcon_;
        Tag tag_;
        StyledLabel* tagLbl_;
        QLabel* deleteLbl_;
        std::vector<ActionListener*> listeners_;
        QSize size_;
        bool hovered_ = false;
        bool pressed_ = false;
    };

    RvTagLabel(const QList<Tag>& tags, const QSize& size, QWidget* parent = nullptr);

    void actionPerformed(const ActionEvent& event) override;
    // The owner's listener for removals (not owned); fills the strip.
    void addRemoveListener(ActionListener* listener);
    // Adds a new tag of that name unless the name is empty.
    void addTag(const QString& name);
    std::optional<Tag> getLastAddedTag() const;
    const QList<Tag>& getTagList() const { return tagList_; }
    // New tags with the same names and flags.
    void setTagList(const QList<Tag>& tags);

    const QList<Tag>& hiddenTags() const { return hiddenTagList_; }
    // The panels shown now, left to right, and the count label (none when all fit).
    QList<TagPanel*> shownPanels() const;
    QLabel* countLabel() const { return countLbl_; }
    QSize sizeHint() const override { return dimensionTag_; }

private:
    void fill();

    QList<Tag> tagList_;
    QList<Tag> hiddenTagList_;
    ActionListener* removeListener_ = nullptr;
    QIcon fbIcon_;
    QSize dimensionTag_;
    QList<TagPanel*> panels_;
    QLabel* countLbl_ = nullptr;
};

} // namespace brelvo
