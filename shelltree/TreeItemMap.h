#pragma once

#include <QtGlobal>
#include <unordered_map>

#include "shelltree/ItemIdList.h"

namespace tandemo {

// The record of one node of a folder tree: copies of the node's absolute list
// and of its list relative to its parent folder. The records live in the map
// below, which owns and frees their lists.
struct vokNavo_cTVItem {
    Pidl pidlFQ = nullptr;
    Pidl pidlRel = nullptr;
};

// `gTreeItems`: the records of the nodes of both trees, keyed by each tree
// item's own value (unique per live item across both trees).
class TreeItemMap {
public:
    TreeItemMap();
    ~TreeItemMap();
    TreeItemMap(const TreeItemMap&) = delete;
    TreeItemMap& operator=(const TreeItemMap&) = delete;

    // Adds a record holding copies of `abs` and `rel`. False, and nothing kept,
    // when the key is taken or a copy cannot be made.
    bool Add(qint32 key, ConstPidl abs, ConstPidl rel);
    // The record under `key`, or null.
    const vokNavo_cTVItem* Find(qint32 key) const;
    bool Contains(qint32 key) const { return m_records.count(key) != 0; }
    // The deletion of a node: frees the record's relative list, then its
    // absolute list, and drops the record. False when there is none.
    bool Remove(qint32 key);
    int Count() const { return static_cast<int>(m_records.size()); }

private:
    std::unordered_map<qint32, vokNavo_cTVItem> m_records;
};

// The map of both trees (made on first use).
TreeItemMap& gTreeItems();

}  // namespace tandemo
