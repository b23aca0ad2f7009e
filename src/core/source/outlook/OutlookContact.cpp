/*
 * Attachment file I/O and the contact picture, which is kept as the by-value attachment named
 * PICTURE_NAME; read and write failures are raised as ComponentObjectModelException.
 */
#include "core/source/outlook/OutlookContact.h"

#include "core/source/outlook/ComponentObjectModelException.h"

#include <QFile>
#include <QFileInfo>

namespace brelvo {
namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw ComponentObjectModelException("Cannot read the attachment file", 0x80030002u);
    return file.readAll();
}

} // namespace

void OutlookAttachment::saveAsFile(const QString& path) const {
    QFile file(path);
    // A short write counts as failure, as does a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        throw ComponentObjectModelException("Cannot write the attachment file", 0x80030003u);
    }
}

void OutlookContact::addPicture(const QString& path) {
    // The refusal is checked before the file is read.
    if (pictureRefused_) throw ComponentObjectModelException("AddPicture is not supported", 0x80020006u);
    setPicture(readFile(path));
}

void OutlookContact::createAttachment(const QString& path, bool byValue) {
    // A by-reference attachment keeps only the file name, with no bytes read.
    attachments_.append(OutlookAttachment{QFileInfo(path).fileName(), byValue, byValue ? readFile(path) : QByteArray()});
}

std::optional<QByteArray> OutlookContact::getPicture() const {
    std::optional<QByteArray> picture;
    for (const OutlookAttachment& attachment : attachments_) {
        // No break: should several match, the last one wins.
        if (attachment.byValue && attachment.fileName == PICTURE_NAME) picture = attachment.data;
    }
    return picture;
}

void OutlookContact::setPicture(const std::optional<QByteArray>& jpeg) {
    // Every attachment of that name goes first, so at most one picture remains; an empty optional
    // only removes it.
    attachments_.removeIf([](const OutlookAttachment& a) { return a.fileName == PICTURE_NAME; });
    if (jpeg) attachments_.append(OutlookAttachment{PICTURE_NAME, true, *jpeg});
}

} // namespace brelvo
