#include "fileops/Trash.h"

#include <QHash>
#include <QRandomGenerator>

#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/DeepPath.h"
#include "common/FileNames.h"
#include "fileops/FaultHooks.h"
#include "fileops/TrashBatch.h"
#include "fileops/TrashPlaces.h"

namespace tandemo {

namespace {

// Past this number the names of one item go random (as other trash tools do),
// so that no item is ever refused for want of a free number.
constexpr int kLastNumber = 99999;
// Random names tried before giving up (each is new: only a failing file
// system makes them all taken).
constexpr int kRandomAttempts = 100;
// Names whose numbering is remembered, at most (the memory starts again
// beyond it).
constexpr qsizetype kRememberedNames = 65536;

// Names tried since the program started (TrashNameAttempts).
quint64 g_attempts = 0;

// Where the numbering of each name stands in each trash: "files folder/name"
// to the next number to try, so that items of one name cost one attempt
// each, not as many as came before them.
QHash<QByteArray, int>& Numbering() {
    static QHash<QByteArray, int> numbering;
    return numbering;
}

// The name under which the item goes into files/: its own name, cut to leave
// room for the ".trashinfo" of its info file and a suffix, then with ".2",
// ".3"... before its extension, and past kLastNumber a random suffix.
QByteArray TrashName(const QByteArray& name, int number) {
    QByteArray base = name;
    if (base.size() > 200) {
        qsizetype cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(base.at(cut)) & 0xC0) == 0x80) {
            --cut;  // do not cut a UTF-8 character in two
        }
        base.truncate(cut);
    }
    if (number < 2) {
        return base;
    }
    const qsizetype dot = base.lastIndexOf('.');
    const QByteArray suffix =
        '.' + (number <= kLastNumber
                   ? QByteArray::number(number)
                   : QByteArray::number(QRandomGenerator::global()->generate64(), 36));
    return dot > 0 ? base.left(dot) + suffix + base.mid(dot) : base + suffix;
}

}  // namespace

QString HomeTrashFolder() {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.startsWith('/')) {
        return DecodeFileName(dataHome) + QStringLiteral("/Trash");
    }
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::getuid())) {
            home = pw->pw_dir;
        }
    }
    return DecodeFileName(home) + QStringLiteral("/.local/share/Trash");
}

int MoveIntoTrash(const QByteArray& item, const TrashTarget& target, const QByteArray& infoFile,
                  const QString& path) {
    // The numbering of this name starts where the last item of the same name
    // left it; names taken meanwhile by another program are passed over.
    QHash<QByteArray, int>& numbering = Numbering();
    const QByteArray key = target.files + '/' + TrashName(target.name, 1);
    const auto known = numbering.constFind(key);
    int number = known == numbering.cend() ? 1 : *known;
    QByteArray info = infoFile;  // where the info file stands now
    int err = EEXIST;
    for (int random = 0; err == EEXIST && random < kRandomAttempts; ++number) {
        number = qMin(number, kLastNumber + 1);
        random += number > kLastNumber ? 1 : 0;
        ++g_attempts;
        const QByteArray trashName = TrashName(target.name, number);
        const QByteArray filesPath = target.files + '/' + trashName;
        struct stat taken;
        if (StatDeep(filesPath, taken, false)) {
            continue;  // taken: err stays EEXIST
        }
        // The info file takes its name first: an item in files/ always has
        // the info file that tells where it came from.
        const QByteArray infoPath = target.info + '/' + trashName + ".trashinfo";
        err = RenameDeep(info, infoPath, RENAME_NOREPLACE);
        if (err != 0) {
            continue;
        }
        info = infoPath;
        err = InjectedFault(FaultPoint::TrashRename, path);
        if (err == 0) {
            err = RenameDeep(item, filesPath, RENAME_NOREPLACE);
        }
        if (err == 0) {
            if (numbering.size() >= kRememberedNames) {
                numbering.clear();
            }
            numbering.insert(key, number + 1);
        }
    }
    if (err != 0) {
        UnlinkDeep(info);  // the item stays: so does nothing of its info file
    }
    return err;
}

int TrashItem(const QString& path, const IClock& clock) {
    TrashBatch batch(clock);
    batch.Add(path);
    int result = 0;
    batch.Flush([&result](const QString&, int err) {
        result = err;
        return true;
    });
    return result;
}

bool TrashFile(const QString& path, const IClock& clock) {
    return TrashItem(path, clock) == 0;
}

void ResetTrashNumbering() {
    Numbering().clear();
}

quint64 TrashNameAttempts() {
    return g_attempts;
}

}  // namespace tandemo
