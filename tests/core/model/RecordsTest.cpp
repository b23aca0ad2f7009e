#include "core/model/Attachment.h"
#include "core/model/ConfigurationEntry.h"

#include <gtest/gtest.h>

#include <QSet>
#include <stdexcept>

namespace brelvo {
namespace {

Attachment attachment(std::int32_t key, const QString& name, const QByteArray& content) {
    Attachment a(name, content);
    a.setAttachmentKey(key);
    return a;
}

TEST(AttachmentTest, EqualByEventKeyAndExactFileNameWhateverTheContent) {
    const Attachment a = attachment(5, QStringLiteral("notes.txt"), "one");
    EXPECT_TRUE(a.equals(attachment(5, QStringLiteral("notes.txt"), "two")));
    EXPECT_EQ(a.hashCode(), attachment(5, QStringLiteral("notes.txt"), "two").hashCode());
    EXPECT_FALSE(a.equals(attachment(6, QStringLiteral("notes.txt"), "one")));
    EXPECT_FALSE(a.equals(attachment(5, QStringLiteral("Notes.txt"), "one")));
    EXPECT_FALSE(a.equals(Attachment()));
    EXPECT_THROW(Attachment().equals(a), std::logic_error);

    QSet<Attachment> set{a, attachment(5, QStringLiteral("notes.txt"), "three")};
    EXPECT_EQ(set.size(), 1);
}

TEST(AttachmentTest, HashIsThirtyEightTimesKeyPlusNameHash) {
    EXPECT_EQ(attachment(0, QStringLiteral("a"), {}).hashCode(), 38 * 646 + 'a');
    EXPECT_EQ(attachment(-646, QStringLiteral("a"), {}).hashCode(), 'a');
}

TEST(ConfigurationEntryTest, HoldsNameAndValue) {
    ConfigurationEntry entry(QStringLiteral("time_zone"), QStringLiteral("Default"));
    EXPECT_EQ(entry.getName(), QStringLiteral("time_zone"));
    EXPECT_EQ(entry.getValue(), QStringLiteral("Default"));
    entry.setValue(QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(entry.getValue(), QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(ConfigurationEntry().getValue().isNull());
}

} // namespace
} // namespace brelvo
