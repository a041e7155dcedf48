#pragma once

#include <QString>

namespace tandemo {

// Sets (`readOnly` true) or clears the read-only attribute of one item:
// read-only clears every write bit of its mode, and "Normal" sets the owner's
// write bit; the other bits stay. Folders keep their attributes, and a symbolic
// link is left alone (changing it would change what it points to).
enum class AttributeChange {
    Changed,  // the mode was written
    Skipped,  // a folder or a link
    Failed,   // it does not exist or its mode could not be written
};
AttributeChange SetReadOnly(const QString& path, bool readOnly);

}  // namespace tandemo
