#pragma once

#include "ui/core/preferences/PreferencesDecorationPanel.h"

#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

namespace brelvo {

class BConfiguration;

// The base of every preference page and page section: the page's kind, its watched
// inputs, and its values as a map from settings key to text.
class PreferencesPanel : public QWidget {
    Q_OBJECT
public:
    enum class PreferenceType : int { EVENT, DUPLICATION, VIEW, NETWORK, SYNCHRONIZATION, GENERAL };

    static constexpr int HGAP = 10;
    static constexpr int VGAP = 10;
    static constexpr int COMPONENT_GAP = 7;
    static constexpr int PANEL_INTERNAL_GAP = 15;
    static constexpr double PANEL_BORDER_LENGTH = 1.25;
    static constexpr int componentTop = 75;

    // The list text key and the list (24) and header (32) icons of a kind.
    static QString listTextKey(PreferenceType type);
    static QIcon listIcon(PreferenceType type);
    static QIcon headerIcon(PreferenceType type);
    static QList<PreferenceType> preferenceTypes();

    explicit PreferencesPanel(QWidget* parent = nullptr);

    virtual QList<QWidget*> getComponentList() const = 0;
    virtual PreferenceType getPreferenceType() const = 0;
    virtual QMap<QString, QString> getValues() const = 0;
    virtual void setValues(const QMap<QString, QString>& values) = 0;
    virtual void actionPerformed(const QString& command);

    PreferencesDecorationPanel* headerPanel() const { return headerPnl_; }
    QLabel* headerLabel() const { return headerLbl_; }

protected:
    // A section's title line across the top-left, four fifths of the section's width.
    void setSectionTitle(const QString& text);
    // Shows the decoration header band across the top of a page.
    void showHeader(const QString& title, const QString& description, const QIcon& icon);
    void resizeEvent(QResizeEvent* event) override;
    // Places the page's children once the page knows its width.
    virtual void layoutPanel() {}
    // A label in the small font, plain or "<html>" text.
    static QLabel* smallLabel(const QString& text, QWidget* parent, bool html = false);
    static QString text(const char* key);

    PreferencesDecorationPanel* headerPnl_ = nullptr;
    QLabel* headerLbl_ = nullptr;
};

} // namespace brelvo
