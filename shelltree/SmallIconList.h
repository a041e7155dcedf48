#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QPixmap>
#include <QString>
#include <vector>

#include "shelltree/IconIndex.h"

namespace tandemo {

// The program's one list of small (16 x 16) icons, shared by both folder trees
// and both file grids: an icon key (a folder, an open folder, a file by its
// MIME type, the home folder, the computer, a drive, the desktop) maps to an
// index that stays valid for the run, and an index gives its picture. Icons
// come from the icon theme (Adwaita when it is installed), else from Qt's own.
// Lookups are cached by key, and a file's icon is picked from its name only:
// its content is never read. Index 0 is the generic file icon.
class SmallIconList final : public IIconIndex {
public:
    static constexpr int kIconSize = 16;

    SmallIconList();

    // The index of `key` (see IconKeys), added on first use.
    int IndexOfKey(const QString& key) override;
    // The icon of the item at `path`: a folder (the open one with
    // SHGFI_OPENICON; a link to a folder counts as one, as the grid shows it)
    // or a file by its name. Only the entry's type is looked at (stat), never
    // its content, so a fifo or a huge file costs nothing.
    int GetIconIndex(const QString& path, quint32 flags);
    // A file's icon from its name alone (MIME type by extension).
    int IndexForFileName(const QString& fileName);
    int IndexForFolder(bool open);

    // The 16 x 16 picture of `index`; a null pixmap for an index out of range.
    QPixmap Pixmap(int index) const;
    // The picture of `index` with the shared-item overlay drawn on it.
    QPixmap SharedPixmap(int index);
    int Count() const { return static_cast<int>(m_pixmaps.size()); }

private:
    QPixmap MakePixmap(const QString& key) const;

    QHash<QString, int> m_byKey;
    QHash<QString, int> m_bySuffix;  // complete suffix of a file name -> index
    QHash<int, QPixmap> m_shared;
    std::vector<QPixmap> m_pixmaps;
    QMimeDatabase m_mime;
};

// The program's small-icon list (made on first use; needs the application).
SmallIconList* GetSystemImageList();

}  // namespace tandemo
