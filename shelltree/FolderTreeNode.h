#pragma once

#include <QString>
#include <QTreeWidgetItem>

namespace tandemo {

// One node of a folder tree. Its item value keys its record in gTreeItems; the
// value is unique among the live nodes of both trees. Deleting the node (on its
// own, with its parent, or when its tree is cleared or destroyed) frees its
// record: that is the tree's deletion notification.
class FolderTreeNode final : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    FolderTreeNode();
    ~FolderTreeNode() override;
    FolderTreeNode(const FolderTreeNode&) = delete;
    FolderTreeNode& operator=(const FolderTreeNode&) = delete;

    qint32 ItemValue() const { return m_value; }

    // The item's file-system path; empty for a virtual item.
    QString tag;
    // The node's children were read (its first expansion); never read again.
    bool filled = false;
    int image = 0;          // icon index of the closed icon
    int selectedImage = 0;  // icon index of the icon shown while selected
    bool sharedOverlay = false;

private:
    qint32 m_value;
};

}  // namespace tandemo
