#pragma once

#include <QByteArray>
#include <vector>

#include "shelltree/ItemData.h"
#include "shelltree/ShellFolder.h"

namespace tandemo {

// An enumeration over items gathered beforehand: each Next makes the item's
// one-item list from its kind and name.
class IdListEnumerator final : public EnumIDList {
public:
    struct Entry {
        ItemKind kind;
        QByteArray name;
    };
    explicit IdListEnumerator(std::vector<Entry> entries);
    bool Next(Pidl& rel) override;

private:
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

}  // namespace tandemo
