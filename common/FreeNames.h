#pragma once

#include <QHash>
#include <QString>

namespace tandemo {

// The first free names in the folders that one run creates or renames items
// in. A name is free when no entry of the folder equals it, not even ignoring
// letter case. Each folder's names are read once, on the first question about
// that folder, and kept case-folded; the run then reports every rename it
// makes (Renamed), so the set stays up to date without reading the folder
// again for each item. An item that another program creates meanwhile is not
// in the set: the caller renames without replacing, and when that fails
// because the name is taken, calls Forget and asks again.
class FreeNames {
public:
    // The first free path among base + extension, then base + "(2)" +
    // extension, "(3)" and so on, in the folder of `base` (its text up to the
    // last "/"; no "/" at all is the current folder).
    QString UniqueName(const QString& base, const QString& extension);

    // Takes note that the item at `oldPath` is now at `newPath`: the old name
    // leaves its folder's set and the new name enters its folder's set.
    void Renamed(const QString& oldPath, const QString& newPath);

    // Drops what is known of `folder` (ending with "/", as the folder part of
    // a path): it is read again on the next question about it.
    void Forget(const QString& folder);

private:
    struct Folder {
        // case-folded name -> number of entries that fold to it (two entries
        // may differ only by letter case)
        QHash<QString, int> names;
        bool read = false;  // false: the folder could not be read
    };

    Folder& FolderOf(const QString& folder);
    static bool Taken(const Folder& folder, const QString& path, const QString& name);

    QHash<QString, Folder> m_folders;  // by folder part of the path, "/" included
};

}  // namespace tandemo
