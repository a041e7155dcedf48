#pragma once

#include <QByteArray>
#include <QString>

namespace tandemo {

// Reads the subset of RTF that the program's help file uses and gives it as
// HTML for a rich text box: groups, paragraphs (\par, \line, \tab), bold and
// italic (\b, \i, \plain, with their 0 forms), characters as \'hh in the
// Windows-1252 code page and as \uN (with \ucN replacement characters),
// escaped "\", "{" and "}". Destinations (font, colour and style tables,
// document information, pictures, \* groups) are skipped; other control
// words are ignored. Any input is read to its end without fault: unbalanced
// groups, a control word cut at the end, "\'" without two hex digits and
// numbers of any size are taken as they come.
QString RtfToHtml(const QByteArray& rtf);

}  // namespace tandemo
