#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstddef>

namespace tandemo {

// A Linux file name is any bytes but "/" and NUL; the program shows and keeps
// names and paths as QString. These two functions convert between the two
// without loss: valid UTF-8 decodes as usual, and every byte that is not part
// of a valid UTF-8 sequence becomes the lone low surrogate U+DC80..U+DCFF
// (the "surrogate escape" that other systems use), which EncodeFileName turns
// back into that very byte. So a path rebuilt from a row's texts names exactly
// the item it was listed from; the display shows a replacement glyph there.
//
// Every path handed to a system call goes through EncodeFileName, never
// QFile::encodeName or QString::toUtf8, which would replace an escaped byte.

// Whether a name's bytes are all ASCII (they then decode one byte a unit).
inline bool IsAsciiName(const char* name, size_t length) {
    unsigned char high = 0;
    for (size_t i = 0; i < length; ++i) {
        high |= static_cast<unsigned char>(name[i]);
    }
    return (high & 0x80) == 0;
}

QString DecodeFileName(const char* name, size_t length);
QString DecodeFileName(const QByteArray& name);
// The same decoding into `out`, which has room for `length` units (a byte never
// gives more than one); returns the number of units written. A listing decodes
// every name once this way, into storage of its own.
size_t DecodeFileNameTo(const char* name, size_t length, char16_t* out);
QByteArray EncodeFileName(const QString& name);

// The file address ("file:///...") of a path, naming exactly its bytes: a
// path with an escaped byte is percent-encoded from its bytes (QUrl's own
// conversion would put a replacement character there).
QUrl FileUrl(const QString& path);

// True when the text holds an escaped byte (it cannot be shown exactly, nor
// handed to a Qt file class, which would encode it differently).
bool HasEscapedBytes(const QString& name);

}  // namespace tandemo
