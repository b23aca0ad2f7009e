#include "core/util/EnumTable.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
enum class Shade : int { LIGHT, DARK, DEEP };

struct Row {
    const char* name;
    int depth;
};
const Row ROWS[] = {{"LIGHT", 1}, {"DARK", 5}, {"DEEP", 9}};
const char* const NAMES[] = {"LIGHT", "DARK", "DEEP"};

const EnumTable<Shade, Row> BY_ROW(ROWS);
const EnumTable<Shade, const char*> BY_NAME(NAMES);
} // namespace

TEST(EnumTableTest, RowsAndNamesAnswerAlike) {
    EXPECT_EQ(BY_ROW[Shade::DARK].depth, 5);
    EXPECT_EQ(BY_ROW.values(), (QList<Shade>{Shade::LIGHT, Shade::DARK, Shade::DEEP}));
    EXPECT_EQ(BY_NAME.values(), BY_ROW.values());
    for (Shade s : BY_ROW.values()) {
        EXPECT_EQ(BY_ROW.name(s), BY_NAME.name(s));
        EXPECT_EQ(BY_ROW.fromName(BY_ROW.name(s)), s);
        EXPECT_EQ(BY_NAME.fromName(BY_NAME.name(s)), s);
    }
}

TEST(EnumTableTest, LookupsOutsideTheTableAreEmpty) {
    for (int ordinal : {-1, 3, 100}) {
        SCOPED_TRACE(ordinal);
        EXPECT_FALSE(BY_ROW.fromOrdinal(ordinal));
        EXPECT_FALSE(BY_NAME.fromOrdinal(ordinal));
    }
    EXPECT_EQ(BY_ROW.fromOrdinal(0), Shade::LIGHT);
    EXPECT_EQ(BY_NAME.fromOrdinal(2), Shade::DEEP);
    for (const char* text : {"dark", "DARK ", "", "DARKER"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(BY_ROW.fromName(QString::fromLatin1(text)));
        EXPECT_FALSE(BY_NAME.fromName(QString::fromLatin1(text)));
    }
}
