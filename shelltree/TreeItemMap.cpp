/*
 * Maps tree item keys to records that own copies of each item's absolute and relative lists; the
 * copies are freed on Remove and when the map is destroyed.
 */
#include "shelltree/TreeItemMap.h"

#include "shelltree/ShellAllocator.h"

namespace tandemo {

// GetMalloc's static is fully built before this constructor ends, so it is destroyed after the
// map.
TreeItemMap::TreeItemMap() {
    // Make sure the allocator outlives the map, which frees lists into it.
    GetMalloc();
}

TreeItemMap::~TreeItemMap() {
    for (auto& [key, record] : m_records) {
        FreePidl(record.pidlRel);
        FreePidl(record.pidlFQ);
    }
}

bool TreeItemMap::Add(qint32 key, ConstPidl abs, ConstPidl rel) {
    // A key already present is refused, and its stored lists are kept.
    if (m_records.count(key))
        return false;
    vokNavo_cTVItem record;
    record.pidlFQ = CopyPidl(abs);
    record.pidlRel = CopyPidl(rel);
    // When either copy fails, both are released so nothing leaks.
    if (!record.pidlFQ || !record.pidlRel) {
        FreePidl(record.pidlRel);
        FreePidl(record.pidlFQ);
        return false;
    }
    // The record's pointers pass to the map, which owns them from here on.
    m_records.emplace(key, record);
    return true;
}

const vokNavo_cTVItem* TreeItemMap::Find(qint32 key) const {
    const auto it = m_records.find(key);
    return it == m_records.end() ? nullptr : &it->second;
}

bool TreeItemMap::Remove(qint32 key) {
    const auto it = m_records.find(key);
    if (it == m_records.end())
        return false;
    FreePidl(it->second.pidlRel);
    FreePidl(it->second.pidlFQ);
    m_records.erase(it);
    return true;
}

TreeItemMap& gTreeItems() {
    static TreeItemMap map;
    return map;
}

}  // namespace tandemo
