#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace tandemo {

// The order of a column of texts by their collation keys (AppendFrenchSortKey:
// CompareFrench's order), worked out on several threads: each thread makes
// the keys of a share of the texts and sorts its share, then the shares are
// merged, two by two. The order is stable: texts whose keys are equal keep
// their order, in either direction.
//
// The calling thread (the user-interface thread) makes no key: it waits, and
// every few milliseconds, and once more for what is left when the helpers are
// done, it reports the work done as `Progress` units (one a key, and one a
// comparison as a sort of that many texts would make them): `progress(units)`
// lets events run and answers true when the user asked to stop. The helpers
// then stop too, and the order is not given.
class ColumnSortKeys {
public:
    enum class Outcome { Sorted, Stopped, NoKeys };
    using Progress = std::function<bool(qint64 units)>;

    // The work of a sort of `count` texts, in the units that `progress` gets.
    static qint64 Units(qint64 count);

    // Puts into `order` the positions of `texts` (0 to size - 1) in ascending
    // (or descending) key order. NoKeys when no collation key can be made
    // (the caller then orders the texts another way); `order` is set only when
    // Sorted. Rethrows on the calling thread what failed on a helper.
    static Outcome Sort(const std::vector<QString>& texts, bool ascending, std::vector<int>& order,
                        const Progress& progress);
};

}  // namespace tandemo
