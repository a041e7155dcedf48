/*
 * Builds the error window's text, one entry per failed file (its path, then its lead-in and reason
 * on a second line), and joins the entries under a heading and a timestamp.
 */
#include "tools/ErrorList.h"

#include "common/StringBuffer.h"

namespace tandemo {

QString ErrorEntry(const QString& path, const QString& leadIn, const QString& description) {
    return path + QStringLiteral("\r\n") + leadIn + description;
}

QString ErrorListText(const QString& heading, const QDateTime& now, const QStringList& entries) {
    const QString crlf = QStringLiteral("\r\n");
    CStringBuffer text;
    text.Append(heading);
    text.Append(crlf);
    text.Append(now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")));
    text.Append(crlf);
    text.Append(crlf);
    // With no entries, the text ends at the blank line after the timestamp.
    for (const QString& entry : entries) {
        text.Append(entry);
        text.Append(crlf);
    }
    return text.Value();
}

}  // namespace tandemo
