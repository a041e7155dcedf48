/*
 * Tells which names are free in a folder, using a cached count of its entries by case-folded name,
 * so a run that picks many names reads each folder once. UniqueName loads the folder through
 * FolderOf and tests numbered candidates with Taken. Renamed keeps the counts in step with the
 * run's own renames. Forget makes the next question read the folder again.
 */
#include "common/FreeNames.h"

#include <sys/stat.h>

#include "common/DirReader.h"
#include "common/FileNames.h"
#include "common/Paths.h"

namespace tandemo {

FreeNames::Folder& FreeNames::FolderOf(const QString& folder) {
    const auto found = m_folders.find(folder);
    if (found != m_folders.end()) {
        return *found;
    }
    // The entry is inserted before reading, so a folder that fails to open is still cached with
    // read false until Forget.
    Folder& entry = m_folders[folder];
    DirReader reader;
    entry.read = reader.Open(EncodeFileName(folder.isEmpty() ? QStringLiteral(".") : folder));
    entry.names.reserve(qsizetype(reader.Count()));
    while (reader.Next()) {
        // Counting instead of only inserting lets "a.txt" and "A.TXT" share one key with count 2,
        // so renaming one of them away still leaves the name taken.
        ++entry.names[DecodeFileName(reader.Name(), reader.NameLength()).toCaseFolded()];
    }
    return entry;
}

bool FreeNames::Taken(const Folder& folder, const QString& path, const QString& name) {
    // A path ending with "/", "." or ".." names the folder itself or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        folder.names.contains(name.toCaseFolded())) {
        return true;
    }
    if (folder.read) {
        return false;
    }
    // The folder's names could not be read: at least never pick a name that
    // exists exactly (a dangling link takes its name too).
    return EntryExists(path);
}

QString FreeNames::UniqueName(const QString& base, const QString& extension) {
    const Folder& folder = FolderOf(SplitPath(base).folder);
    QString candidate = base + extension;
    // The bare base + extension is the first try, so numbering starts at 2: for base "x" and
    // ".txt" the tries are x.txt, x(2).txt, x(3).txt.
    for (qint64 n = 2;; ++n) {
        if (!Taken(folder, candidate, SplitPath(candidate).name)) {
            return candidate;
        }
        candidate = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extension;
    }
}

void FreeNames::Renamed(const QString& oldPath, const QString& newPath) {
    const PathParts from = SplitPath(oldPath);
    const auto oldFolder = m_folders.find(from.folder);
    if (oldFolder != m_folders.end()) {
        const auto name = oldFolder->names.find(from.name.toCaseFolded());
        // Only a count that drops to zero frees the folded name; an unread folder is skipped here
        // and reads the renamed state when first asked.
        if (name != oldFolder->names.end() && --*name <= 0) {
            oldFolder->names.erase(name);
        }
    }
    const PathParts to = SplitPath(newPath);
    const auto newFolder = m_folders.find(to.folder);
    if (newFolder != m_folders.end()) {
        ++newFolder->names[to.name.toCaseFolded()];
    }
}

void FreeNames::Forget(const QString& folder) {
    m_folders.remove(folder);
}

}  // namespace tandemo
