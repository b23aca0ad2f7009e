/*
 * Parses properties-file text in two passes. logicalLines joins continued physical lines and drops
 * comments. parse then splits each logical line at the first unescaped separator and unescapes the
 * key and the value. load and loadUtf8 differ only in how they decode the file's bytes.
 */
#include "core/util/PropertiesFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace brelvo {
namespace {

// Joins continued lines and drops comments and blank lines.
QStringList logicalLines(const QString& text) {
    QStringList result;
    QString current;
    bool continuing = false;
    const QStringList physical = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (QString line : physical) {
        int start = 0;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t' || line[start] == '\f')) ++start;
        line = line.mid(start);
        if (!continuing) {
            // Only the start of a logical line can be a comment; a "#" on a continuation line is
            // kept as text.
            if (line.isEmpty() || line.startsWith('#') || line.startsWith('!')) continue;
        }
        int backslashes = 0;
        for (int i = line.size() - 1; i >= 0 && line[i] == '\\'; --i) ++backslashes;
        // An odd count means the last backslash is unescaped: two trailing backslashes stand for
        // one literal backslash and end the line, while three continue it.
        if (backslashes % 2 == 1) {
            current += line.left(line.size() - 1);
            continuing = true;
            continue;
        }
        current += line;
        result << current;
        current.clear();
        continuing = false;
    }
    // A continuation at the end of the text still yields its line.
    if (continuing) result << current;
    return result;
}

QString unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // A lone backslash at the very end is kept as it is.
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        QChar n = s[++i];
        switch (n.unicode()) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            bool ok = false;
            const ushort code = s.mid(i + 1, 4).toUShort(&ok, 16);
            // Needs exactly four hex digits; otherwise the backslash is dropped and a plain 'u' is
            // written.
            if (ok && s.mid(i + 1, 4).size() == 4) {
                out += QChar(code);
                i += 4;
            } else {
                out += 'u';
            }
            break;
        }
        // Any other escaped character stands for itself, e.g. an escaped "=" or ":" inside a key.
        default: out += n;
        }
    }
    return out;
}

} // namespace

QMap<QString, QString> PropertiesFile::parse(const QString& text) {
    QMap<QString, QString> result;
    for (const QString& line : logicalLines(text)) {
        int keyEnd = 0;
        while (keyEnd < line.size()) {
            const QChar c = line[keyEnd];
            // A backslash skips the next character, so an escaped separator stays in the key:
            // "a\=b=c" gives key "a=b" and value "c".
            if (c == '\\') { keyEnd += 2; continue; }
            if (c == '=' || c == ':' || c == ' ' || c == '\t' || c == '\f') break;
            ++keyEnd;
        }
        // The two-step skip can pass the end of a line that ends in a backslash.
        keyEnd = std::min<int>(keyEnd, line.size());
        int valueStart = keyEnd;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t' || line[valueStart] == '\f')) ++valueStart;
        // At most one "=" or ":" is taken: "a = = b" gives value "= b", and "a b" with no sign
        // gives value "b".
        if (valueStart < line.size() && (line[valueStart] == '=' || line[valueStart] == ':')) {
            ++valueStart;
            while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t' || line[valueStart] == '\f')) ++valueStart;
        }
        // A repeated key keeps its later value.
        result.insert(unescape(line.left(keyEnd)), unescape(line.mid(valueStart)));
    }
    return result;
}

std::optional<QMap<QString, QString>> PropertiesFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(QString::fromLatin1(file.readAll()));
}

std::optional<QMap<QString, QString>> PropertiesFile::loadUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(QString::fromUtf8(file.readAll()));
}

} // namespace brelvo
