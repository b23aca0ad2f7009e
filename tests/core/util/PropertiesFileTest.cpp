/*
 * Tests PropertiesFile: parse reads properties text with its comments, separators, continuations
 * and escapes, and load gives an empty optional for a file that does not exist.
 */
#include "core/util/PropertiesFile.h"

#include <gtest/gtest.h>

using brelvo::PropertiesFile;

TEST(PropertiesFileTest, ReadsTheStandardSyntax) {
    const auto p = PropertiesFile::parse(QStringLiteral(
        "# comment\n"
        "! also a comment\n"
        "a=1\n"
        "b : two words \n"
        "c three\n"
        "  d=continued \\\n"
        "     line\n"
        "e=tab\\tand\\u00e9\n"
        "f\\=g=h\r\n"
        "empty=\n"));
    EXPECT_EQ(p.value("a"), "1");
    EXPECT_EQ(p.value("b"), "two words ");
    EXPECT_EQ(p.value("c"), "three");
    EXPECT_EQ(p.value("d"), "continued line");
    EXPECT_EQ(p.value("e"), QStringLiteral("tab\tand\u00e9"));
    EXPECT_EQ(p.value("f=g"), "h");
    EXPECT_TRUE(p.contains("empty"));
    EXPECT_EQ(p.value("empty"), "");
    // Seven keys: the two comment lines add none, and "empty=" still counts, with an empty value.
    EXPECT_EQ(p.size(), 7);
}

TEST(PropertiesFileTest, MissingFileGivesNothing) {
    EXPECT_FALSE(PropertiesFile::load(QStringLiteral("/no/such/file.properties")).has_value());
}
