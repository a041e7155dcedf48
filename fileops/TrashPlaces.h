#pragma once

#include <QByteArray>
#include <QHash>

namespace tandemo {

class IClock;

// Where an item goes in the trash: the trash's files/ and info/ folders, the
// item's name and the text of its info file.
struct TrashTarget {
    QByteArray files;  // the trash's files/ folder
    QByteArray info;   // the trash's info/ folder
    QByteArray name;   // the item's own name
    QByteArray text;   // the info file: Path= and DeletionDate=
};

// Finds the trash of each item of a batch, following the freedesktop.org
// Trash standard: the home trash ($XDG_DATA_HOME/Trash, made when missing)
// for an item on the home file system, else the trash at the top of its own
// file system ($topdir/.Trash/$uid when $topdir/.Trash is a real sticky
// folder, else $topdir/.Trash-$uid). What one item's folder needed (its path
// with links resolved, its trash found or made) is kept for the batch's
// other items of that folder.
class TrashPlaces {
public:
    // The target of the item `item` (an absolute encoded path) into
    // `target`, the trash's folders made when missing; the info file's
    // DeletionDate is `clock`'s local time (to a quarter of a second). 0, or
    // the errno of the failure (ENOENT for a folder gone, EROFS when the trash cannot be made on a
    // read-only file system, ENOTDIR when a file stands where a trash folder
    // belongs...).
    int Locate(const QByteArray& item, const IClock& clock, TrashTarget& target);

private:
    struct Place {
        int error = 0;
        bool home = false;    // the home trash, where paths are recorded whole
        QByteArray trash;     // the trash folder
        QByteArray recorded;  // the folder, links resolved, as Path= records it: absolute
                              // in the home trash, else relative to the top folder
    };
    Place Find(const QByteArray& folder);

    QHash<QByteArray, Place> m_places;  // by folder
    QHash<QByteArray, int> m_made;      // files/ and info/ folders made, by trash
    bool m_homeKnown = false;
    bool m_homeFound = false;
    unsigned long long m_homeDevice = 0;
    QByteArray m_dateText;  // DeletionDate's value, and the clock's seconds when it was made
    double m_dateTaken = 0;
};

}  // namespace tandemo
