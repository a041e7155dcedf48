/*
 * Builds a folder tree on QTreeWidget whose nodes are filled lazily. SetupTree sets the icon list,
 * connects the expand and collapse signals, and inserts the Desktop root; expanding the root runs
 * TreeNotify. TreeNotify copies the node's absolute list from its gTreeItems record, and
 * FillChildren binds that folder, enumerates its sub-folders, makes a node for each through
 * MakeFolderNode and sorts them with SortChildrenCB. Each node is keyed in gTreeItems by its item
 * value, and deleting a node drops its record, so clearing the tree releases every record.
 */
#include "shelltree/FolderTree.h"

#include <QIcon>
#include <algorithm>

#include "shelltree/FolderTreeNode.h"
#include "shelltree/IconIndex.h"
#include "shelltree/ShellConstants.h"
#include "shelltree/ShellNamespace.h"
#include "shelltree/SmallIconList.h"
#include "shelltree/TreeItemMap.h"

namespace tandemo {

namespace {

// Null both for null and for any item not created as a FolderTreeNode, so callers can pass any
// tree item without a bad cast.
FolderTreeNode* AsNode(QTreeWidgetItem* item) {
    return item && item->type() == FolderTreeNode::kType ? static_cast<FolderTreeNode*>(item)
                                                         : nullptr;
}

const FolderTreeNode* AsNode(const QTreeWidgetItem* item) {
    return item && item->type() == FolderTreeNode::kType ? static_cast<const FolderTreeNode*>(item)
                                                         : nullptr;
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setIconSize(QSize(SmallIconList::kIconSize, SmallIconList::kIconSize));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    // A click on an item that is not a FolderTreeNode emits an empty path, through NodePath.
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Q_EMIT NodeClicked(NodePath(item)); });
}

FolderTree::~FolderTree() {
    ClearTree();
}

void FolderTree::UseDesktopFolder(std::shared_ptr<ShellFolder> desktop) {
    m_desktop = std::move(desktop);
}

const std::shared_ptr<ShellFolder>& FolderTree::Desktop() {
    // Made on first use, so a folder given to UseDesktopFolder before this point takes precedence.
    if (!m_desktop)
        m_desktop = GetDesktopFolder();
    return m_desktop;
}

void FolderTree::SetupTree(SmallIconList* icons) {
    // The icons first: every node inserted from here on takes its pictures.
    SetTreeImageList(icons);
    // Hooked before the root is inserted, because FillTreeWithRoot expands the root and only a
    // connected itemExpanded turns that expansion into a read of the Desktop's items.
    SubclassWindow();
    Pidl desktop = GetSpecialFolderPidl(CSIDL_DESKTOP);
    FillTreeWithRoot(desktop);
    // FillTreeWithRoot leaves the list with its caller, so it is freed here.
    FreePidl(desktop);
}

void FolderTree::TeardownTree() {
    ClearTree();
    UnsubclassWindow();
    SetTreeImageList(nullptr);
}

void FolderTree::SetTreeImageList(SmallIconList* icons) {
    m_icons = icons;
}

void FolderTree::SubclassWindow() {
    if (m_hooked)
        return;  // hooking twice would fill each folder twice
    // Collapses reach TreeNotify as well; it returns early for a node that is already filled.
    m_expanded = connect(this, &QTreeWidget::itemExpanded, this, &FolderTree::TreeNotify);
    m_collapsed = connect(this, &QTreeWidget::itemCollapsed, this, &FolderTree::TreeNotify);
    m_hooked = true;
}

void FolderTree::UnsubclassWindow() {
    if (!m_hooked)
        return;
    // The stored connections remove only these two and leave the click connection in place.
    disconnect(m_expanded);
    disconnect(m_collapsed);
    m_hooked = false;
}

QTreeWidgetItem* FolderTree::FillTreeWithRoot(ConstPidl desktopList) {
    ClearTree();
    // -1 selects the last item. For the Desktop's empty list GetItemIDAt returns a new empty list,
    // so rel is null only when allocation fails.
    Pidl rel = GetItemIDAt(desktopList, -1);
    if (!rel)
        return nullptr;
    std::shared_ptr<ShellFolder> folder =
        GetParentShellFolder(desktopList, /*allowDesktop=*/true, Desktop());
    QTreeWidgetItem* root = folder ? InsertFolderNode(nullptr, *folder, desktopList, rel) : nullptr;
    if (root) {
        setCurrentItem(root);
        root->setSelected(true);
        expandItem(root);  // the expanding notification reads the Desktop's items
    }
    FreePidl(rel);
    return root;
}

void FolderTree::ClearTree() {
    if (topLevelItemCount() == 0)
        return;
    collapseItem(topLevelItem(0));
    clear();  // each deleted node frees its record
}

QTreeWidgetItem* FolderTree::MakeFolderNode(ShellFolder& folder, ConstPidl abs, ConstPidl rel) {
    // Only the two bits the node uses are requested: sub-folders decide the expand button and
    // sharing decides the overlay pictures.
    const quint32 attributes = folder.GetAttributesOf(rel, SFGAO_HASSUBFOLDER | SFGAO_SHARE);
    auto* node = new FolderTreeNode;
    node->image = GetIconIndex(m_icons, abs, SHGFI_SMALLICON);
    node->selectedImage = GetIconIndex(m_icons, abs, SHGFI_SMALLICON | SHGFI_OPENICON);
    node->sharedOverlay = (attributes & SFGAO_SHARE) != 0;
    // The indicator appears before any child exists, so the node can be expanded and filled on
    // demand; FillChildren hides it again if no sub-folder is found.
    node->setChildIndicatorPolicy((attributes & SFGAO_HASSUBFOLDER)
                                      ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicator);
    node->setText(0, GetDisplayName(&folder, rel, SHGDN_INFOLDER));
    // The node's path is resolved against the Desktop; NodePath and NodeClicked return it.
    node->tag = GetPathFromPidl(*Desktop(), abs);
    ApplyIcons(node);
    // When the record cannot be added the node is deleted, so no node lives without a record.
    if (!gTreeItems().Add(node->ItemValue(), abs, rel)) {
        delete node;
        return nullptr;
    }
    return node;
}

QTreeWidgetItem* FolderTree::InsertFolderNode(QTreeWidgetItem* parentNode, ShellFolder& folder,
                                              ConstPidl abs, ConstPidl rel) {
    if (!abs || !rel)
        return nullptr;
    QTreeWidgetItem* node = MakeFolderNode(folder, abs, rel);
    if (!node)
        return nullptr;
    if (parentNode)
        parentNode->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

void FolderTree::ApplyIcons(QTreeWidgetItem* item) {
    FolderTreeNode* node = AsNode(item);
    if (!node || !m_icons)
        return;
    const auto picture = [&](int index) {
        return node->sharedOverlay ? m_icons->SharedPixmap(index) : m_icons->Pixmap(index);
    };
    QIcon icon;
    icon.addPixmap(picture(node->image), QIcon::Normal);
    // The open-folder picture is attached to QIcon::Selected, so it shows only while the node is
    // selected.
    icon.addPixmap(picture(node->selectedImage), QIcon::Selected);
    node->setIcon(0, icon);
}

void FolderTree::TreeNotify(QTreeWidgetItem* item) {
    FolderTreeNode* node = AsNode(item);
    // Each node reads its folder at most once. filled is set even when nothing was found, and a
    // node that already has children is left alone.
    if (!node || node->filled || node->childCount() > 0)
        return;
    const vokNavo_cTVItem* record = gTreeItems().Find(node->ItemValue());
    if (!record)
        return;
    // Our own copy: the fill adds records to the map while it runs.
    Pidl abs = CopyPidl(record->pidlFQ);
    // When the copy fails, FillChildren is not called and filled stays false, so a later expansion
    // tries again.
    if (abs)
        FillChildren(abs, node);
    FreePidl(abs);
}

void FolderTree::FillChildren(ConstPidl abs, QTreeWidgetItem* item) {
    FolderTreeNode* node = AsNode(item);
    if (!node)
        return;
    // Set before binding, so a folder that fails to bind or enumerate is not retried on later
    // expansions.
    node->filled = true;
    // A folder that cannot be bound gets no child: binding falls back to the
    // Desktop, whose items do not belong under this node.
    bool bound = false;
    std::shared_ptr<ShellFolder> folder = GetShellFolder(Desktop(), abs, &bound);
    std::unique_ptr<EnumIDList> items =
        bound ? folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN) : nullptr;
    QList<QTreeWidgetItem*> children;
    if (items) {
        Pidl rel = nullptr;
        while (items->Next(rel)) {
            // The child's absolute list is the parent's list followed by rel. For example, a
            // two-item parent plus one item gives a three-item list naming the sub-folder.
            Pidl child = CombinePidls(abs, static_cast<ConstPidl>(rel));
            if (child) {
                if (QTreeWidgetItem* c = MakeFolderNode(*folder, child, rel))
                    children.append(c);
                FreePidl(child);
            }
            FreePidl(rel);
        }
    }
    // A bind or enumeration failure ends here too, hiding the button that the attribute showed.
    if (children.isEmpty()) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return;
    }
    node->addChildren(children);
    SortChildrenCB(node, *folder, /*recurse=*/false);
}

int FolderTree::CompareTreeItems(qint32 key1, qint32 key2, ShellFolder& folder) {
    // A key without a record compares equal (0), which leaves that node where the stable sort
    // found it.
    const vokNavo_cTVItem* r1 = gTreeItems().Find(key1);
    const vokNavo_cTVItem* r2 = gTreeItems().Find(key2);
    if (!r1 || !r2)
        return 0;
    return folder.CompareIDs(0, r1->pidlRel, r2->pidlRel);
}

bool FolderTree::SortChildrenCB(QTreeWidgetItem* parent, ShellFolder& folder, bool recurse) {
    if (!parent)
        return false;
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    // The children are ordered by the folder's own CompareIDs rather than by display text;
    // stable_sort keeps items that compare equal in enumeration order.
    std::stable_sort(children.begin(), children.end(),
                     [&folder](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return CompareTreeItems(GetTreeItemParam(a), GetTreeItemParam(b), folder) <
                                0;
                     });
    parent->addChildren(children);
    if (recurse) {
        // Each child's children are items of the child's own folder.
        for (QTreeWidgetItem* child : children) {
            const vokNavo_cTVItem* record = gTreeItems().Find(GetTreeItemParam(child));
            if (!record || child->childCount() == 0)
                continue;
            bool bound = false;
            // Each child's folder is bound again from its record's absolute list. When binding
            // fails, that child's children stay unsorted.
            std::shared_ptr<ShellFolder> sub = GetShellFolder(Desktop(), record->pidlFQ, &bound);
            if (bound)
                SortChildrenCB(child, *sub, true);
        }
    }
    return true;
}

QString FolderTree::NodePath(const QTreeWidgetItem* node) {
    const FolderTreeNode* n = AsNode(node);
    return n ? n->tag : QString();
}

qint32 FolderTree::GetTreeItemParam(const QTreeWidgetItem* node) {
    const FolderTreeNode* n = AsNode(node);
    // 0 is never a live item value, so it marks a null or foreign item.
    return n ? n->ItemValue() : 0;
}

QTreeWidgetItem* FolderTree::NodeFromTreeItem(qint32 value) const {
    if (value == 0)
        return nullptr;
    // Only this tree's items are walked, so a value that belongs to the other pane's tree gives
    // null.
    for (QTreeWidgetItemIterator it(const_cast<FolderTree*>(this)); *it; ++it) {
        if (GetTreeItemParam(*it) == value)
            return *it;
    }
    return nullptr;
}

}  // namespace tandemo
