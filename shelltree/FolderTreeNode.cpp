#include "shelltree/FolderTreeNode.h"

#include <limits>

#include "shelltree/TreeItemMap.h"

namespace tandemo {

namespace {

// A value unique among live nodes of both trees (never 0, which means none).
qint32 NewItemValue() {
    static qint32 last = 0;
    do {
        last = last == std::numeric_limits<qint32>::max() ? 1 : last + 1;
    } while (gTreeItems().Contains(last));
    return last;
}

}  // namespace

FolderTreeNode::FolderTreeNode() : QTreeWidgetItem(kType), m_value(NewItemValue()) {}

FolderTreeNode::~FolderTreeNode() {
    gTreeItems().Remove(m_value);
}

}  // namespace tandemo
