#pragma once

#include <QString>

#include "shelltree/ItemIdList.h"

namespace tandemo {

// The program's one small-icon list as the engine sees it: an icon key gives an
// index that stays valid for the whole run. Index 0 is the generic icon.
class IIconIndex {
public:
    virtual ~IIconIndex() = default;
    virtual int IndexOfKey(const QString& key) = 0;
};

// Icon keys: icon-theme names for the folders and places; "mime:<type>" for a
// file by its MIME type.
namespace IconKeys {
inline const QString kFolder = QStringLiteral("folder");
inline const QString kFolderOpen = QStringLiteral("folder-open");
inline const QString kHome = QStringLiteral("user-home");
inline const QString kComputer = QStringLiteral("computer");
inline const QString kDrive = QStringLiteral("drive-harddisk");
inline const QString kDesktop = QStringLiteral("user-desktop");
inline const QString kMimePrefix = QStringLiteral("mime:");
}  // namespace IconKeys

// The icon key of the item named by the absolute list `abs`; SHGFI_OPENICON in
// `flags` asks for a folder's open icon. Empty for null.
QString IconKeyOfPidl(ConstPidl abs, quint32 flags);
// The index of that icon in `list`; 0 when there is no list or no key.
int GetIconIndex(IIconIndex* list, ConstPidl abs, quint32 flags);

}  // namespace tandemo
