#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/FileHandles.h"

namespace tandemo {

// Small text files of the program itself, in UTF-8. Reading refuses anything
// but a regular file, before opening it (a fifo would block, a device may act
// on being opened), and files over `kMaxTextFileBytes`.
constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;

// The raw bytes of a regular file of at most `maxBytes`, refused and read
// the same way; false when it cannot be read.
bool ReadFileBytes(const QString& path, qint64 maxBytes, QByteArray& bytes);

// The whole file as text; false when it cannot be read.
bool ReadTextFile(const QString& path, QString& text);

// The first line, without its line end; false when the file cannot be read.
bool ReadFirstLine(const QString& path, QString& line);

// Writes `lines`, each followed by CR LF, as the whole new content of `path`.
// The text goes to a temporary file in the same folder, which then replaces
// the file in one rename: a failed write leaves the old file as it was. A
// symbolic link is written through (the file it leads to gets the text, the
// link stays); a dangling link, a folder, a fifo, a device or a socket at
// `path` is refused and left as it is.
bool WriteTextFile(const QString& path, const QStringList& lines);

// The same way of writing for a text too long to build at once: the content
// goes out piece by piece into the temporary file, and only Commit puts it in
// place of the file at `path`. Until then, and whenever a step fails, the old
// file stays as it was; a writer destroyed before its Commit removes its
// temporary file. The same targets are refused as by WriteTextFile. Where
// nothing stood at `path` when it was opened, Commit never replaces what came
// there since (EEXIST). Each step returns 0 or the errno of its failure
// (EISDIR for a folder, EINVAL for another kind of item that is not a file,
// ENOENT for a dangling link).
class TextFileWriter {
public:
    explicit TextFileWriter(const QString& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    int Open();
    int Write(const QByteArray& bytes);  // kept in memory up to a size, then written
    int Commit();

private:
    int Flush();

    QString m_path;
    QByteArray m_target;  // the file that gets the content (a link's target)
    QByteArray m_folder;
    QByteArray m_buffer;
    NewFile m_temp;  // removed when the writer goes before its Commit
    bool m_exists = false;
    unsigned m_oldUid = 0;
    unsigned m_oldGid = 0;
    unsigned m_oldMode = 0;
};

}  // namespace tandemo
