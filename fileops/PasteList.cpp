/*
 * Holds the one paste list as a flat Qt list model of strings, so the writers, the engine and the
 * paste-list window all see the same items. Every change is wrapped in begin/end calls or followed
 * by dataChanged, so attached views update at once. Start lays down the four head items, and
 * entries are appended after them. MoveDestinationAllowed reads the head and entries back to judge
 * where a move may go.
 */
#include "fileops/PasteList.h"

#include <cmath>

namespace tandemo {

PasteList& PasteList::Instance() {
    // A function-local static, created on the first call and shared by every caller after it.
    static PasteList list;
    return list;
}

QString PasteList::Item(int n) const {
    return n >= 0 && n < Count() ? m_items.at(n) : QString();
}

void PasteList::SetItem(int n, const QString& text) {
    if (n < 0 || n >= Count()) {
        return;
    }
    m_items[n] = text;
    const QModelIndex at = index(n);
    // Views learn of the new text only through this signal, since m_items is changed directly.
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole});
}

void PasteList::Append(const QString& item) {
    // One row is inserted at the end, so first and last are both the old count.
    beginInsertRows(QModelIndex(), Count(), Count());
    m_items.append(item);
    endInsertRows();
}

void PasteList::Append(const QStringList& items) {
    // An empty list would announce last = first - 1, which is not a valid range, so it returns
    // early.
    if (items.isEmpty()) {
        return;
    }
    // For example, 4 items plus 3 new ones announce rows 4 to 6.
    beginInsertRows(QModelIndex(), Count(), Count() + static_cast<int>(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
}

void PasteList::Clear() {
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void PasteList::Start(PasteAction action, const QString& sourceFolder) {
    // A reset rather than removals and inserts, since the whole list is replaced.
    beginResetModel();
    m_items.clear();
    QString folder = sourceFolder;
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    m_items << OperationWord(action) << folder << QStringLiteral("False") << QStringLiteral("0");
    endResetModel();
}

double PasteList::TotalBytes() const {
    bool ok = false;
    const double total = Item(plTotalBytes).toDouble(&ok);
    // A text that is not a number, or one that parses to infinity or NaN, counts as 0.
    return ok && std::isfinite(total) ? total : 0.0;
}

void PasteList::SetTotalBytes(double total) {
    SetItem(plTotalBytes, TotalText(total));
}

QString PasteList::OperationWord(PasteAction action) {
    switch (action) {
        case paCut:
            return QStringLiteral("Cut");
        case paDelete:
            return QStringLiteral("Delete");
        case paCopy:
        // Any value other than cut or delete writes "Copy".
        default:
            return QStringLiteral("Copy");
    }
}

QString PasteList::TotalText(double total) {
    // Fixed notation with no decimals writes 1e9 as "1000000000", never with an exponent.
    return QString::number(total, 'f', 0);
}

int PasteList::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : Count();
}

QVariant PasteList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return m_items.at(index.row());
}

QString InvalidDestinationMessage() {
    return QStringLiteral(
        "Répertoire de destination non valide\n\nLes fichiers n'ont pas été copiés ou déplacés.");
}

bool DestinationIsValid(const QString& destination) {
    // An empty or relative path fails here.
    return destination.startsWith(QLatin1Char('/'));
}

namespace {

// The folder with one trailing "/", repeated separators and "." components
// folded (which name the same folder); ".." is kept as it stands, since it
// may cross a link.
QString FoldedFolder(const QString& path) {
    // For example, "/home//a/./b" folds to "/home/a/b/", and an empty path folds to "/".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folded = QStringLiteral("/");
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) {
            continue;
        }
        folded += part;
        folded += QLatin1Char('/');
    }
    return folded;
}

}  // namespace

bool MoveDestinationAllowed(const PasteList& list, const QString& destination) {
    if (!DestinationIsValid(destination)) {
        return false;
    }
    // Copy and delete lists need only a valid destination.
    if (list.Item(plOperation) != PasteList::OperationWord(paCut)) {
        return true;
    }
    const QString dest = FoldedFolder(destination);
    const QString source = FoldedFolder(list.Item(plSourceFolder));
    if (dest == source) {
        return false;
    }
    // Each entry is folded with a trailing "/", so the prefix test stops at a separator: with
    // source "/d/" and entry "x", "/d/x/y" is refused while "/d/xy" is allowed.
    for (int i = plFirstEntry; i < list.Count(); ++i) {
        const QString entry = FoldedFolder(source + list.Item(i));
        if (dest.startsWith(entry)) {
            return false;
        }
    }
    return true;
}

}  // namespace tandemo
