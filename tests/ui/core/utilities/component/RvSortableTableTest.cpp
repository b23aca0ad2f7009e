/*
 * Checks the case- and blank-insensitive text ordering of CaseInsensitiveSortableModel and how
 * RvSortableTable wraps a caller's model in it. modelOf builds a one-column QStandardItemModel,
 * and column reads the cells back through the table's own model, which is the sorting wrapper, so
 * the result is in displayed order. The tests sort with a header click or sortByColumn and then
 * compare displayed values and row mappings against the caller's model.
 */
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CaseInsensitiveSortableModel.h"
#include "ui/core/utilities/component/RvSortableTable.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The caller owns the returned model; the tests delete it themselves where they do so.
QStandardItemModel* modelOf(const QList<QVariant>& values) {
    auto* model = new QStandardItemModel(int(values.size()), 1);
    for (int i = 0; i < values.size(); ++i) model->setData(model->index(i, 0), values[i]);
    return model;
}

QList<QVariant> column(const RvSortableTable& table) {
    QList<QVariant> out;
    // Reads through table.model(), the wrapper, so the rows come back in sorted order and not in
    // source order.
    for (int r = 0; r < table.model()->rowCount(); ++r) out.append(table.model()->index(r, 0).data());
    return out;
}

TEST(CaseInsensitiveSortableModelTest, TextsCompareTrimmedAndLowerCased) {
    struct Case {
        QString a, b;
        int sign;
    };
    const Case cases[] = {
        {QStringLiteral(" bob@example.com"), QStringLiteral("BOB@EXAMPLE.COM"), 0},
        {QStringLiteral("Alice\t"), QStringLiteral("alice"), 0},
        {QStringLiteral("alice"), QStringLiteral("Bob"), -1},
        {QStringLiteral("Zed"), QStringLiteral(" adam"), 1},
        {QStringLiteral("a"), QStringLiteral("ab"), -1},
        // Code units, not the locale's collation: "_" (0x5F) comes before "a" (0x61).
        {QStringLiteral("_x"), QStringLiteral("ax"), -1},
        // Only blanks and control characters are trimmed, as stored texts are.
        {QString(QChar(0x00A0)) + QStringLiteral("a"), QStringLiteral("a"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a + QStringLiteral(" vs ") + c.b).toStdString());
        const int result = CaseInsensitiveSortableModel::compareTexts(c.a, c.b);
        // compareTexts only promises a sign, so the result is reduced to -1, 0 or 1 before it is
        // compared.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(RvSortableTableTest, AccountColumnSortsWithoutRegardToCaseOrBlanks) {
    RvSortableTable table(modelOf({QStringLiteral("carol"), QStringLiteral(" Bob"), QStringLiteral("BOB"),
                                   QStringLiteral("alice")}));
    // The table uses the Default RvFont and has sorting enabled as soon as it is built.
    EXPECT_EQ(table.font(), RvFont(RvFont::Default).font());
    EXPECT_TRUE(table.isSortingEnabled());
    // Shown as given until a header click.
    EXPECT_EQ(column(table).first().toString(), QStringLiteral("carol"));

    table.resize(300, 200);
    table.show();
    // The header click only lands once the table is exposed and has a laid-out header.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.horizontalHeader();
    // Clicks 5 pixels into section 0 at half the header's height, which sorts column 0 ascending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    const QList<QVariant> sorted = column(table);
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted[0].toString(), QStringLiteral("alice"));
    // " Bob" and "BOB" compare equal, so their order between each other is left unchecked; only
    // their normalised form is tested.
    EXPECT_EQ(sorted[1].toString().trimmed().toLower(), QStringLiteral("bob"));
    EXPECT_EQ(sorted[2].toString().trimmed().toLower(), QStringLiteral("bob"));
    EXPECT_EQ(sorted[3].toString(), QStringLiteral("carol"));
    // The view row maps back to the caller's row.
    EXPECT_EQ(table.getActualRowAt(0), 3);
    // getActualRowAt maps view row 0 ("alice") to source row 3. getSortedRowAt maps source row 0
    // ("carol") to view row 3.
    EXPECT_EQ(table.getSortedRowAt(0), 3);
}

TEST(RvSortableTableTest, NumbersAndMixedCellsKeepTheUsualComparison) {
    RvSortableTable table;
    table.setModel(modelOf({10, 9, 100}));
    table.sortByColumn(0, Qt::AscendingOrder);
    // Numeric cells sort by value, 9 < 10 < 100, and not as the texts "10" < "100" < "9".
    EXPECT_EQ(column(table), (QList<QVariant>{9, 10, 100}));

    // A number against a text: the usual comparison of that pair (not the text rule).
    auto* mixed = modelOf({QStringLiteral("b"), 5});
    CaseInsensitiveSortableModel model(mixed);
    QSortFilterProxyModel plain;
    plain.setSourceModel(mixed);
    model.sort(0);
    plain.sort(0);
    // Whatever order a plain QSortFilterProxyModel chooses for "b" against 5, the wrapper must
    // choose the same.
    EXPECT_EQ(model.index(0, 0).data(), plain.index(0, 0).data());
    delete mixed;
}

TEST(RvSortableTableTest, SetModelWrapsEveryNewModelAgain) {
    auto* first = modelOf({QStringLiteral("b"), QStringLiteral("A")});
    auto* second = modelOf({QStringLiteral("y"), QStringLiteral("X"), QStringLiteral("z")});
    RvSortableTable table(first);
    table.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(table.getActualModel(), first);
    table.setModel(second);
    EXPECT_EQ(table.getActualModel(), second);
    // setModel does not install the given model directly; it wraps it in a fresh
    // CaseInsensitiveSortableModel.
    EXPECT_NE(table.model(), second);
    EXPECT_NE(dynamic_cast<CaseInsensitiveSortableModel*>(table.model()), nullptr);
    // The ascending sort on column 0 carries over to the new model, and "X" sorts before "y"
    // regardless of case.
    EXPECT_EQ(column(table), (QList<QVariant>{QStringLiteral("X"), QStringLiteral("y"), QStringLiteral("z")}));
    delete first;
    delete second;
}

} // namespace
} // namespace brelvo
