/*
 * Builds the font for each RvFont constant from ROWS, a table in enum order that holds each
 * constant's name, bold flag and point offset. built creates the shared Catalogue under a mutex on
 * first use. It takes the label font as the standard, derives all 17 fonts from it and keeps them
 * until a test replaces or resets the catalogue. References from font and standardFont stay valid
 * only until then.
 */
#include "ui/core/utilities/RvFont.h"

#include "core/util/Platform.h"

#include <QApplication>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <memory>

namespace brelvo {
namespace {

struct Row {
    const char* name;
    bool bold;
    int offset;
};

constexpr std::array<Row, 17> ROWS = {{
    {"H1", true, 4}, {"H2", true, 2}, {"H3", true, 0}, {"SMALL", false, -1},
    {"SDV_DATE_LABEL", false, 2}, {"DAY_OF_WEEK", false, 4}, {"Point14", false, 2},
    {"Point11", false, -1}, {"FAILTEST", false, -2}, {"AgendaDate", false, 2},
    {"Normal", false, 0}, {"BOLD", true, -1}, {"BOLD_REGULAR", true, 0},
    {"DefaultSmaller", false, -1}, {"TreeNodeFont", false, -1}, {"Default", false, 0},
    {"ViewDate", true, 6},
}};

struct Catalogue {
    QFont standard;
    std::array<QFont, 17> fonts;
};

QMutex mutex;
std::unique_ptr<Catalogue> catalogue;

// A font with neither a point size nor a pixel size counts as 12 points. For example, a 16 px font
// counts as 12 pt.
qreal pointSizeOf(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    // A pixel-sized font: 96 dots per inch, as the platform assumes without a screen.
    if (font.pixelSize() > 0) return font.pixelSize() * 72.0 / 96.0;
    return 12.0;
}

QFont labelFont() {
    // A QLabel can be made only under a QApplication. Without one, the default QFont serves as the
    // standard.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QLabel label;
        return label.font();
    }
    return QFont();
}

Catalogue& built() {
    QMutexLocker lock(&mutex);
    if (!catalogue) {
        auto c = std::make_unique<Catalogue>();
        c->standard = labelFont();
        const bool mac = Platform::isMac();
        for (size_t i = 0; i < ROWS.size(); ++i)
            c->fonts[i] = RvFont::derive(static_cast<RvFont::Value>(i), c->standard, mac);
        catalogue = std::move(c);
    }
    return *catalogue;
}

} // namespace

QFont RvFont::derive(Value v, const QFont& standard, bool mac) {
    const Row& row = ROWS[static_cast<size_t>(v)];
    // Only size and weight follow the label font; the family is always a sans serif.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(row.bold);
    // For example, a 9 pt label font for H1 on Mac gives 9 + 4 - 1 = 12 pt. Sizes of 1 pt or less
    // become 1 pt.
    qreal size = pointSizeOf(standard) + row.offset - (mac ? 1 : 0);
    font.setPointSizeF(size > 1 ? size : 1);
    return font;
}

const QFont& RvFont::font() const { return built().fonts[static_cast<size_t>(value_)]; }
const QFont& RvFont::standardFont() const { return built().standard; }
QString RvFont::name() const { return QString::fromLatin1(ROWS[static_cast<size_t>(value_)].name); }
bool RvFont::isBold() const { return ROWS[static_cast<size_t>(value_)].bold; }
int RvFont::sizeOffset() const { return ROWS[static_cast<size_t>(value_)].offset; }

QList<RvFont> RvFont::values() {
    QList<RvFont> all;
    for (size_t i = 0; i < ROWS.size(); ++i) all.append(RvFont(static_cast<Value>(i)));
    return all;
}

std::optional<RvFont> RvFont::valueOf(const QString& name) {
    for (size_t i = 0; i < ROWS.size(); ++i)
        if (name == QLatin1String(ROWS[i].name)) return RvFont(static_cast<Value>(i));
    return std::nullopt;
}

// The fonts are derived before the lock is taken, so the lock is held only for the swap.
void RvFont::rebuildForTesting(const QFont& standard, bool mac) {
    auto c = std::make_unique<Catalogue>();
    c->standard = standard;
    for (size_t i = 0; i < ROWS.size(); ++i) c->fonts[i] = derive(static_cast<Value>(i), standard, mac);
    QMutexLocker lock(&mutex);
    catalogue = std::move(c);
}

void RvFont::resetForTesting() {
    QMutexLocker lock(&mutex);
    // The next call through built makes a new catalogue from the label font in effect at that
    // time.
    catalogue.reset();
}

} // namespace brelvo
