#pragma once

#include <QtGlobal>

namespace tandemo {

// Flag values of the shell layer: attribute, enumeration, display-name and
// icon requests, one set shared by every folder, the tree and the icon list.

// Attributes asked of a folder for one of its items.
inline constexpr quint32 SFGAO_SHARE = 0x00020000u;         // the item is shared
inline constexpr quint32 SFGAO_HASSUBFOLDER = 0x80000000u;  // the item holds sub-folders

// What an enumeration lists.
inline constexpr quint32 SHCONTF_FOLDERS = 0x20u;        // folders (never files)
inline constexpr quint32 SHCONTF_INCLUDEHIDDEN = 0x80u;  // names beginning with "." too

// Display-name forms. Both give the item's name inside its parent folder.
inline constexpr quint32 SHGDN_NORMAL = 0x0u;
inline constexpr quint32 SHGDN_INFOLDER = 0x1u;

// Icon requests. Every icon of the program is small (16 x 16); the open flag asks
// for the open variant of a folder's icon.
inline constexpr quint32 SHGFI_SMALLICON = 0x1u;
inline constexpr quint32 SHGFI_OPENICON = 0x2u;

// Special folders: only the Desktop, the root of the namespace, is known.
inline constexpr int CSIDL_DESKTOP = 0;

}  // namespace tandemo
