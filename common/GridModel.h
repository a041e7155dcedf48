#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace tandemo {

// Columns of a pane's file grid.
enum GridColumn : int {
    colState = 0,   // state picture
    colIcon = 1,    // small file icon
    colName = 2,    // "Nom du Fichier"
    colFolder = 3,  // "Dans le dossier", with a trailing "/"
    colSize = 4,    // "Taille (octets)", plain digits
    colDate = 5,    // "Date de modification"
    colAttr = 6,    // four characters D R H S or "_"
};
constexpr int kGridColumns = 7;

// Flags kept in the per-row value (`RowData`) of each entry row.
enum RowFlag : qint32 {
    rdReadOnly = 0x01,
    rdHidden = 0x02,
    rdSystem = 0x04,
    rdReplaced = 0x08,
    rdDirectory = 0x10,
    rdPainted = 0x20,
    rdChecked = 0x40,
    rdFound = 0x80,
};

// Colours are plain 0xRRGGBB values so that the engine needs no GUI module.
using GridRgb = quint32;
constexpr int kNoPicture = -1;
// Marks a cell of `GridRow::foreColors` that has no text colour of its own.
constexpr GridRgb kGridDefaultColor = 0xFFFFFFFFu;

// The texts of one row's seven cells, by column. A listing gives the size and
// the date of its rows as numbers, written out as text only when a cell is
// read (a million rows then hold neither text); a cell written as text, and
// every other cell, holds its text. The two picture columns hold a text in
// rare cases only (never in a listing's rows): theirs are kept aside, with
// the size and date texts, made on the first write.
class RowTexts {
public:
    RowTexts() = default;
    RowTexts(RowTexts&&) noexcept = default;
    RowTexts& operator=(RowTexts&&) noexcept = default;

    // A cell's text (empty for a column the grid does not have).
    QString operator[](size_t col) const;
    // A cell to write; a size or a date held as a number becomes its text.
    QString& operator[](size_t col);

    // The size cell: `bytes` as plain decimal digits.
    void SetSize(qint64 bytes) { m_size = bytes < 0 ? 0 : bytes; }
    // The date cell: a DateCellNumber, shown as DateCellText.
    void SetDate(quint64 number) { m_date = number; }
    // The date cell's number when the cell was given one by SetDate (and not
    // written as text since): the sort orders by it without reading a text.
    bool DateNumber(quint64& number) const {
        number = m_date;
        return m_date != kDateIsText;
    }

    // Every cell empty, and the aside storage freed.
    void Clear() { *this = RowTexts(); }

private:
    // Cells kept aside: the two picture columns, then the size and the date
    // once written as text.
    enum Aside : size_t { kAsideState, kAsideIcon, kAsideSize, kAsideDate, kAsideCount };
    static constexpr qint64 kSizeIsText = -1;
    static constexpr quint64 kDateIsText = ~quint64(0);

    const QString* AsideText(size_t at) const { return m_aside ? &(*m_aside)[at] : nullptr; }
    QString& AsideCell(size_t at);

    QString m_name;
    QString m_folder;
    QString m_attr;
    qint64 m_size = kSizeIsText;
    quint64 m_date = kDateIsText;
    std::unique_ptr<std::array<QString, kAsideCount>> m_aside;
};

// One grid row: its cell texts, its 32-bit value and the pictures of its two
// picture columns. Folder texts of a listing share one string per folder.
struct GridRow {
    RowTexts text;
    qint32 rowData = 0;
    qint32 statePicture = kNoPicture;  // picture id of colState
    qint32 iconPicture = kNoPicture;   // picture id of colIcon
    // Per-cell text colours, only for rows that were given one (rare);
    // kGridDefaultColor in a cell means the grid's text colour.
    std::unique_ptr<std::array<GridRgb, kGridColumns>> foreColors;
};

// The file grid's data: a table of text cells with a header row (grid row 0),
// cell pictures and one 32-bit value per row, plus the current cell, the
// selection corner, the column widths and the grid colours. Grid rows count
// from 0 (the header); the Qt model shows grid rows 1.. as its rows 0.. and the
// header texts as its horizontal header. Every access by row or column is
// range-checked: out of range, reads give an empty value and writes do nothing.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // --- Rows and cells (grid coordinates, row 0 = header) ---
    int Rows() const;        // header row included
    void SetRows(int rows);  // keeps the first rows; adds empty ones or drops the last
    int Cols() const { return kGridColumns; }
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    qint32 RowData(int row) const;
    void SetRowData(int row, qint32 value);
    void AddItem();            // one empty row at the end
    void RemoveItem(int row);  // rows below move up with their texts and values
    // Empties the text and picture of every cell, header included. The number of
    // rows and the per-row values stay.
    void Clear();

    // Replaces every row after the header by `entries`, followed by one empty row,
    // in one reset (fast for a million rows). The header row stays as it is.
    void LoadEntries(std::vector<GridRow>&& entries);
    // The same without moving any row: `rows` holds a free place for the
    // header first, then the entries, then the row that becomes the empty
    // trailing row (at least the two places).
    void LoadRows(std::vector<GridRow>&& rows);
    // Frees every entry row at once, leaving the header and the empty row
    // (a listing does it before its walk, so that two sets of rows are never
    // held together). The header's texts stay. Returns the rows' storage,
    // empty, for the next rows to fill without growing it again.
    std::vector<GridRow> ReleaseEntries();
    // Direct access for bulk work (sort, painting); nullptr out of range.
    const GridRow* RowAt(int row) const;
    GridRow* MutableRowAt(int row);  // caller must call RowChanged(row) after a change
    void RowChanged(int row);
    // One notice for a block of rows changed together (a sort's reorder).
    void RowsChanged(int firstRow, int lastRow);

    // --- Current cell and selection ---
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    void SetRow(int row);  // also moves the selection corner's row, as the control does
    void SetCol(int col);  // also moves the selection corner's column
    void SetRowSel(int row);
    void SetColSel(int col);
    QString Text() const;  // the current cell's text
    void SetText(const QString& text);
    // Whether a cell lies in the block between the current cell and the
    // selection corner (both ends included, in either direction).
    bool IsSelected(int row, int col) const;

    // --- Pictures and colours ---
    // Entry rows hold pictures in colState and colIcon only; the header row
    // (sort arrows) holds one in every column.
    qint32 CellPicture(int row, int col) const;
    void SetCellPicture(int row, int col, qint32 pictureId);
    GridRgb CellForeColor(int row, int col) const;  // the grid's text colour unless set
    void SetCellForeColor(int row, int col, GridRgb color);

    struct Colors {
        GridRgb headerBack = 0xCDCDCD;
        GridRgb selectionBack = 0x3399FF;
        GridRgb selectionText = 0xFFFFFF;
        GridRgb cellBack = 0xFFFFFF;
        GridRgb text = 0x404000;
    };
    const Colors& GridColors() const { return m_colors; }
    void SetGridColors(const Colors& colors);

    // --- Column widths, in twips ---
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    // --- QAbstractTableModel ---
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Roles beyond Qt's own, read by the view.
    // PictureRole: the cell's picture id; RowDataRole: the row's value;
    // ForeColorRole: the cell's text colour as a GridRgb.
    enum Roles { PictureRole = Qt::UserRole + 1, RowDataRole, ForeColorRole };

Q_SIGNALS:
    void CurrentCellChanged();  // Row/Col/RowSel/ColSel changed
    void ColWidthChanged(int col);
    void GridColorsChanged();

private:
    void ClampCurrentCell();
    void EmitRowChanged(int row, int firstCol, int lastCol);

    std::vector<GridRow> m_rows;                        // m_rows[0] is the header
    std::array<qint32, kGridColumns> m_headerPictures;  // pictures of row 0
    int m_row = 1, m_col = 0, m_rowSel = 1, m_colSel = 0;
    std::array<int, kGridColumns> m_colWidths{};
    Colors m_colors;
};

// The full path of an entry row: its folder text (which ends with "/")
// followed by its name; empty for a row the grid does not have.
QString RowPath(const GridRow& row);
QString RowPath(const GridModel& grid, int row);

}  // namespace tandemo
