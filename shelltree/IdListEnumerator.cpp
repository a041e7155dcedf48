#include "shelltree/IdListEnumerator.h"

namespace tandemo {

IdListEnumerator::IdListEnumerator(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

bool IdListEnumerator::Next(Pidl& rel) {
    rel = nullptr;
    // An entry whose list cannot be made (allocation failure) is skipped.
    while (m_next < m_entries.size()) {
        const Entry& e = m_entries[m_next++];
        rel = MakeItemID(e.kind, e.name);
        if (rel)
            return true;
    }
    return false;
}

}  // namespace tandemo
