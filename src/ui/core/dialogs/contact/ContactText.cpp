/*
 * Builds the contact editor's shared widgets from locale-bundle keys, and moves a contact's stored
 * text into and out of editable choice boxes.
 */
#include "ui/core/dialogs/contact/ContactText.h"

#include "core/business/BConfiguration.h"
#include "core/util/StringUtils.h"
#include "ui/core/dialogs/contact/ActionCommand.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace brelvo {

// Every visible string goes through the configuration's locale lookup, with the key read as
// Latin-1.
QString ContactText::text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

QLabel* ContactText::label(const char* key) {
    auto* l = new QLabel(text(key));
    // Plain text format stops a bundle text that contains markup from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return l;
}

RvTextField* ContactText::field(const char* name, int limit) {
    auto* f = new RvTextField;
    f->setObjectName(QString::fromLatin1(name));
    f->setCharLimit(limit);
    return f;
}

QPushButton* ContactText::button(const char* name, const char* key, const char* tooltipKey, const char* command) {
    // A null key, tooltip key or command each skips that part, so icon-only buttons pass nullptr
    // for the text.
    auto* b = new QPushButton(key ? text(key) : QString());
    b->setObjectName(QString::fromLatin1(name));
    if (tooltipKey) b->setToolTip(text(tooltipKey));
    if (command) ActionCommand::set(b, QString::fromLatin1(command));
    // With autoDefault off, the button does not become the default when it gets focus, so Enter in
    // a field does not press it.
    b->setAutoDefault(false);
    return b;
}

void ContactText::selectItem(QComboBox* box, const QString& stored) {
    // The items hold the shown form, so the stored text is converted with
    // StringUtils::addHTMLToString before it is matched.
    const QString shown = StringUtils::addHTMLToString(stored);
    const int index = shown.isEmpty() ? -1 : box->findText(shown, Qt::MatchExactly);
    box->setCurrentIndex(index);
    // With no match the text still appears in the edit line, so a title typed by hand survives
    // loading.
    if (index < 0) box->setEditText(shown);
}

std::optional<QString> ContactText::selectedItem(const QComboBox* box) {
    const QString shown = box->currentText();
    // An empty text on a selected item, such as a blank entry, still returns an empty string
    // rather than nullopt.
    if (shown.isEmpty() && box->currentIndex() < 0) return std::nullopt;
    return shown;
}

} // namespace brelvo
