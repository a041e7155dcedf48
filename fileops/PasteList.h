#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace tandemo {

// What a paste list asks for; selects the word of its item 0.
enum PasteAction : quint8 {
    paCopy = 0,    // "Copy"
    paCut = 1,     // "Cut"
    paDelete = 2,  // "Delete"
};

// Indexes of the head items of the paste list.
enum PasteListItem : int {
    plOperation = 0,     // "Copy", "Cut" or "Delete"
    plSourceFolder = 1,  // the folder the list was written from, ending with "/"
    plExpanded = 2,      // "False"; "True" once the engine expanded the listed folders
    plTotalBytes = 3,    // the listed bytes as a decimal number text
    plFirstEntry = 4,    // first entry: a path relative to plSourceFolder
};

// The one list through which the panes copy, move and delete files (never the
// system clipboard): four head items, then one entry per listed item, its path
// relative to the source folder ("2019/Mars/Note.txt"; a folder without a
// trailing "/"). Names keep their exact bytes (see FileNames.h).
//
// It is a list model so that the paste-list window shows every change at once,
// also while the engine appends the files of expanded folders. No limit on the
// number of items.
class PasteList final : public QAbstractListModel {
public:
    PasteList() = default;

    // The program's one list, shared by both panes and the engine.
    static PasteList& Instance();

    // --- The list operations ---
    int Count() const { return static_cast<int>(m_items.size()); }
    // Item n; empty when n is out of range.
    QString Item(int n) const;
    // Replaces item n; nothing when n is out of range.
    void SetItem(int n, const QString& text);
    void Append(const QString& item);
    // Appends many items at once (one change notification).
    void Append(const QStringList& items);
    void Clear();
    const QStringList& Items() const { return m_items; }

    // --- Helpers of the writers ---
    // Empties the list and writes the four head items: the action's word,
    // `sourceFolder` with a trailing "/" added when missing, "False", "0".
    void Start(PasteAction action, const QString& sourceFolder);
    // Item 3 as a number (0 when it is not one).
    double TotalBytes() const;
    // Writes item 3 as a decimal number text without exponent ("1234567").
    void SetTotalBytes(double total);
    // Number of entries (items from plFirstEntry on).
    int EntryCount() const { return Count() > plFirstEntry ? Count() - plFirstEntry : 0; }

    static QString OperationWord(PasteAction action);
    // The number of `total` as the list writes it.
    static QString TotalText(double total);

    // --- QAbstractListModel ---
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_items;
};

// The message of a refused destination ("Répertoire de destination non
// valide", two line feeds, "Les fichiers n'ont pas été copiés ou déplacés.").
QString InvalidDestinationMessage();

// True when `destination` can receive a paste: a non-empty absolute path.
bool DestinationIsValid(const QString& destination);

// The move destination rule, applied by the paste command and the drop before
// they run a "Cut" list: the destination must be valid (above), its folder
// (with "/") must differ from plSourceFolder and must not lie in or below any
// listed entry (plSourceFolder + entry + "/" as a prefix). Paths compare
// exactly, at a separator boundary ("//" and "/./" are folded first). A list
// that is not a Cut list only needs a valid destination. True when allowed.
bool MoveDestinationAllowed(const PasteList& list, const QString& destination);

}  // namespace tandemo
