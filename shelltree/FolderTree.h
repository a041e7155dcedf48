#pragma once

#include <QMetaObject>
#include <QTreeWidget>
#include <memory>

#include "shelltree/ItemIdList.h"
#include "shelltree/ShellFolder.h"

namespace tandemo {

class SmallIconList;

// The folder tree of one pane (`TreeView1`): the namespace from "Bureau" down,
// folders only. A node shows its name, its small icon (the open icon while
// selected), an expand button when it has sub-folders, and keeps its folder's
// path. A node's children are read at its first expansion only, inserted and
// sorted by name; they are never read again. Each pane has its own tree; the
// two share only the record map gTreeItems and the icon list.
class FolderTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderTree(QWidget* parent = nullptr);
    ~FolderTree() override;

    // The Desktop folder the tree starts from (before SetupTree); by default the
    // program's own (GetDesktopFolder).
    void UseDesktopFolder(std::shared_ptr<ShellFolder> desktop);

    // The pane's load: sets the icon list, hooks the expanding notification,
    // then fills the tree with the Desktop root, selected and expanded.
    void SetupTree(SmallIconList* icons);
    // The pane's unload: clears the tree (freeing every record), unhooks the
    // notification and detaches the icon list.
    void TeardownTree();

    // Clears the tree and inserts the root for the Desktop list (which stays
    // the caller's); the root is selected and expanded, which reads its
    // children. Returns the root, or null.
    QTreeWidgetItem* FillTreeWithRoot(ConstPidl desktopList);
    // Removes every node; each removed node frees its record.
    void ClearTree();
    // Adds the node of the item `rel` of `folder` (absolute list `abs`) as the
    // root (no parent) or as the last child of `parentNode`, with its record.
    // The caller keeps its lists. Null on failure.
    QTreeWidgetItem* InsertFolderNode(QTreeWidgetItem* parentNode, ShellFolder& folder,
                                      ConstPidl abs, ConstPidl rel);
    // Reads the sub-folders of the node's folder (absolute list `abs`), inserts
    // and sorts them; a folder that cannot be bound or read, or that has no
    // sub-folder, gets no child and loses its expand button.
    void FillChildren(ConstPidl abs, QTreeWidgetItem* node);
    // The order of two nodes, by their records' relative lists in `folder`.
    static int CompareTreeItems(qint32 key1, qint32 key2, ShellFolder& folder);
    // Sorts the children of `parent` with CompareTreeItems (and, when
    // `recurse`, theirs). False when `parent` is null.
    bool SortChildrenCB(QTreeWidgetItem* parent, ShellFolder& folder, bool recurse);

    // The folder path kept with a node (empty for a virtual item or null).
    static QString NodePath(const QTreeWidgetItem* node);
    // The node's item value (its key in gTreeItems); 0 for null or a foreign item.
    static qint32 GetTreeItemParam(const QTreeWidgetItem* node);
    // The node of this tree whose item value is `value`; null for 0 or none.
    QTreeWidgetItem* NodeFromTreeItem(qint32 value) const;

    SmallIconList* ImageList() const { return m_icons; }
    bool IsHooked() const { return m_hooked; }

Q_SIGNALS:
    // The user clicked a node: its folder path, empty for a virtual item.
    void NodeClicked(const QString& folderPath);

private:
    void SetTreeImageList(SmallIconList* icons);
    void SubclassWindow();
    void UnsubclassWindow();
    // The expanding notification (expansions and collapses alike).
    void TreeNotify(QTreeWidgetItem* item);
    // A node and its record for the item, not yet placed in the tree.
    QTreeWidgetItem* MakeFolderNode(ShellFolder& folder, ConstPidl abs, ConstPidl rel);
    void ApplyIcons(QTreeWidgetItem* node);
    const std::shared_ptr<ShellFolder>& Desktop();

    std::shared_ptr<ShellFolder> m_desktop;
    SmallIconList* m_icons = nullptr;
    bool m_hooked = false;
    QMetaObject::Connection m_expanded;
    QMetaObject::Connection m_collapsed;
};

}  // namespace tandemo
