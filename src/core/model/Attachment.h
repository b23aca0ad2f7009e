#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace brelvo {

// A file attached to an event (table "Attachment"), keyed in the store by the owning
// event's key and the file name. The content takes no part in equality.
class Attachment {
public:
    Attachment() = default;
    Attachment(const QString& fileName, const QByteArray& attachment)
        : attachment_(attachment), fileName_(fileName) {}

    std::int32_t getAttachmentKey() const { return attachmentKey_; }
    QByteArray getAttachment() const { return attachment_; }
    QString getFileName() const { return fileName_; }
    void setAttachmentKey(std::int32_t key) { attachmentKey_ = key; }
    void setAttachment(const QByteArray& attachment) { attachment_ = attachment; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }

    // Same event key and the same file name, exactly. Throws std::logic_error when
    // this attachment has no file name.
    bool equals(const Attachment& other) const;
    // 38 * (646 + attachmentKey) + hash of the file name, 32-bit wrap-around.
    std::int32_t hashCode() const;
    bool operator==(const Attachment& other) const { return equals(other); }

private:
    std::int32_t attachmentKey_ = 0;
    QByteArray attachment_;
    QString fileName_;
};

inline size_t qHash(const Attachment& attachment, size_t seed = 0) {
    return static_cast<size_t>(static_cast<std::uint32_t>(attachment.hashCode())) ^ seed;
}

} // namespace brelvo
