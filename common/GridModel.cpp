/*
 * Holds a pane's file grid as a vector of GridRow, with the header at index 0, and shows grid rows
 * 1.. to Qt views as model rows 0... RowTexts keeps size and date as numbers and makes their text
 * only on demand. It keeps rarely used cells in an aside array that is allocated on the first
 * write. Each mutator range-checks, changes the data, then emits the matching Qt signal:
 * headerDataChanged for row 0, dataChanged for entry rows, and begin/end pairs around structural
 * changes. ClampCurrentCell runs after any shrink so that the current cell and selection corner
 * stay inside the rows.
 */
#include "common/GridModel.h"

#include <algorithm>
#include <iterator>

#include "common/DateText.h"

namespace tandemo {

namespace {

// Width of a column that nobody has set yet, in twips (64 pixels).
constexpr int kDefaultColWidthTwips = 960;

bool ValidCol(int col) {
    return col >= 0 && col < kGridColumns;
}

}  // namespace

// --- Row texts ---

QString RowTexts::operator[](size_t col) const {
    const QString* aside = nullptr;
    switch (col) {
        case colName:
            return m_name;
        case colFolder:
            return m_folder;
        case colAttr:
            return m_attr;
        case colSize:
            // A size set by SetSize is formatted on each read and never stored as text: m_size
            // 1024 reads "1024" and the row still holds no string.
            if (m_size != kSizeIsText) {
                return QString::number(m_size);
            }
            // A size held as text lives in the aside array; before any aside write AsideText gives
            // nullptr and the cell reads empty.
            aside = AsideText(kAsideSize);
            break;
        case colDate:
            if (m_date != kDateIsText) {
                return DateCellText(m_date);
            }
            aside = AsideText(kAsideDate);
            break;
        case colState:
            aside = AsideText(kAsideState);
            break;
        case colIcon:
            aside = AsideText(kAsideIcon);
            break;
        default:
            break;
    }
    return aside ? *aside : QString();
}

QString& RowTexts::operator[](size_t col) {
    switch (col) {
        case colName:
            return m_name;
        case colFolder:
            return m_folder;
        case colSize:
            // A writable reference needs a real QString, so the number becomes text once and the
            // sentinel marks the cell as text from then on; after this DateNumber returns false
            // for a date cell.
            if (m_size != kSizeIsText) {
                AsideCell(kAsideSize) = QString::number(m_size);
                m_size = kSizeIsText;
            }
            return AsideCell(kAsideSize);
        case colDate:
            if (m_date != kDateIsText) {
                AsideCell(kAsideDate) = DateCellText(m_date);
                m_date = kDateIsText;
            }
            return AsideCell(kAsideDate);
        case colState:
            return AsideCell(kAsideState);
        case colIcon:
            return AsideCell(kAsideIcon);
        default:
            Q_ASSERT(col == colAttr);  // GridModel checks every column before it asks
            return m_attr;
    }
}

QString& RowTexts::AsideCell(size_t at) {
    // Allocated only on the first write, so listing rows that never touch these cells carry one
    // null pointer instead of four strings.
    if (!m_aside) {
        m_aside = std::make_unique<std::array<QString, kAsideCount>>();
    }
    return (*m_aside)[at];
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    // A new grid holds the header row and the one empty row below it.
    m_rows.resize(2);
    m_headerPictures.fill(kNoPicture);
    m_colWidths.fill(kDefaultColWidthTwips);
}

GridModel::~GridModel() = default;

// --- Rows and cells ---

int GridModel::Rows() const {
    return static_cast<int>(m_rows.size());
}

void GridModel::SetRows(int rows) {
    // The header row always stays.
    const int old = Rows();
    // Fewer than one row would drop the header, so such requests are ignored.
    if (rows < 1 || rows == old) {
        return;
    }
    if (rows > old) {
        // Model rows are grid rows minus one: growing from 5 to 8 grid rows adds grid rows 5..7,
        // that is model rows 4..6.
        beginInsertRows(QModelIndex(), old - 1, rows - 2);
        m_rows.resize(static_cast<size_t>(rows));
        endInsertRows();
    } else {
        // Shrinking from 8 to 5 grid rows removes grid rows 5..7, model rows 4..6.
        beginRemoveRows(QModelIndex(), rows - 1, old - 2);
        m_rows.resize(static_cast<size_t>(rows));
        endRemoveRows();
    }
    // After a shrink the current row or selection corner may lie past the last row.
    ClampCurrentCell();
}

QString GridModel::TextMatrix(int row, int col) const {
    const GridRow* r = RowAt(row);
    if (!r || !ValidCol(col)) {
        return QString();
    }
    return r->text[static_cast<size_t>(col)];
}

void GridModel::SetTextMatrix(int row, int col, const QString& text) {
    GridRow* r = MutableRowAt(row);
    if (!r || !ValidCol(col)) {
        return;
    }
    r->text[static_cast<size_t>(col)] = text;
    EmitRowChanged(row, col, col);
}

qint32 GridModel::RowData(int row) const {
    const GridRow* r = RowAt(row);
    return r ? r->rowData : 0;
}

void GridModel::SetRowData(int row, qint32 value) {
    GridRow* r = MutableRowAt(row);
    if (!r || r->rowData == value) {
        return;
    }
    r->rowData = value;
    if (row > 0) {
        // Announced with RowDataRole only, for model row row - 1, so views can tell that no text
        // changed.
        Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, kGridColumns - 1), {RowDataRole});
    }
}

void GridModel::AddItem() {
    // The new row takes grid index Rows(), which is model row Rows() - 1 because the header is not
    // a model row.
    const int at = Rows() - 1;  // model row of the new grid row
    beginInsertRows(QModelIndex(), at, at);
    m_rows.emplace_back();
    endInsertRows();
}

void GridModel::RemoveItem(int row) {
    if (row < 1 || row >= Rows()) {
        return;  // the header cannot be removed
    }
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    // Erasing shifts every later row up by one with its texts, value, pictures and colours.
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    ClampCurrentCell();
}

void GridModel::Clear() {
    for (GridRow& r : m_rows) {
        r.text.Clear();
        r.statePicture = kNoPicture;
        r.iconPicture = kNoPicture;
    }
    m_headerPictures.fill(kNoPicture);
    if (Rows() > 1) {
        // Rows() - 2 is the last model row; the header is announced separately below.
        Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, kGridColumns - 1));
    }
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
}

void GridModel::LoadEntries(std::vector<GridRow>&& entries) {
    std::vector<GridRow> rows;
    rows.reserve(entries.size() + 2);
    rows.emplace_back();
    rows.insert(rows.end(), std::make_move_iterator(entries.begin()),
                std::make_move_iterator(entries.end()));
    rows.emplace_back();
    // Frees the buffer of `entries`, whose rows are now moved from, at once instead of when the
    // caller's vector is destroyed.
    std::vector<GridRow>().swap(entries);
    LoadRows(std::move(rows));
}

void GridModel::LoadRows(std::vector<GridRow>&& rows) {
    beginResetModel();
    // Moved out before m_rows is freed, since the swap below destroys every old row.
    GridRow header = std::move(m_rows.front());  // the header row stays as it is
    // The old rows are freed before the new ones are taken over, and the
    // rows' own storage becomes the grid's: a million rows are never held twice.
    std::vector<GridRow>().swap(m_rows);
    // Makes sure there are places for the header and the trailing row, so a `rows` of size 0 or 1
    // still gives a valid grid.
    while (rows.size() < 2) {
        rows.emplace_back();
    }
    m_rows = std::move(rows);
    // The first and last places are overwritten whatever they held: a `rows` of size 5 shows 3
    // entries.
    m_rows.front() = std::move(header);
    m_rows.back() = GridRow();  // the empty trailing row
    endResetModel();
    ClampCurrentCell();
}

std::vector<GridRow> GridModel::ReleaseEntries() {
    beginResetModel();
    std::vector<GridRow> storage;
    // Taking the whole vector keeps its capacity for the caller; m_rows starts again with room for
    // two rows.
    storage.swap(m_rows);
    m_rows.reserve(2);
    m_rows.push_back(std::move(storage.front()));  // the header row stays as it is
    m_rows.emplace_back();                         // the empty trailing row
    // clear destroys the moved-from rows but keeps the allocation, so the next listing fills it
    // without growing it.
    storage.clear();                               // every row freed, the room kept
    endResetModel();
    ClampCurrentCell();
    return storage;
}

const GridRow* GridModel::RowAt(int row) const {
    if (row < 0 || row >= Rows()) {
        return nullptr;
    }
    return &m_rows[static_cast<size_t>(row)];
}

GridRow* GridModel::MutableRowAt(int row) {
    if (row < 0 || row >= Rows()) {
        return nullptr;
    }
    return &m_rows[static_cast<size_t>(row)];
}

void GridModel::RowChanged(int row) {
    if (row >= 0 && row < Rows()) {
        EmitRowChanged(row, 0, kGridColumns - 1);
    }
}

void GridModel::RowsChanged(int firstRow, int lastRow) {
    // Row 0 is not a model row and the last index is Rows() - 1, so the block is clipped to entry
    // rows before it is converted.
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, Rows() - 1);
    if (firstRow <= lastRow) {
        Q_EMIT dataChanged(index(firstRow - 1, 0), index(lastRow - 1, kGridColumns - 1));
    }
}

// --- Current cell and selection ---

void GridModel::SetRow(int row) {
    // Returns early only when both the row and the corner row already equal `row`; otherwise both
    // move together.
    if (row < 0 || row >= Rows() || (m_row == row && m_rowSel == row)) {
        return;
    }
    m_row = row;
    m_rowSel = row;
    Q_EMIT CurrentCellChanged();
}

void GridModel::SetCol(int col) {
    if (!ValidCol(col) || (m_col == col && m_colSel == col)) {
        return;
    }
    m_col = col;
    m_colSel = col;
    Q_EMIT CurrentCellChanged();
}

void GridModel::SetRowSel(int row) {
    if (row < 0 || row >= Rows() || m_rowSel == row) {
        return;
    }
    m_rowSel = row;
    Q_EMIT CurrentCellChanged();
}

void GridModel::SetColSel(int col) {
    if (!ValidCol(col) || m_colSel == col) {
        return;
    }
    m_colSel = col;
    Q_EMIT CurrentCellChanged();
}

QString GridModel::Text() const {
    return TextMatrix(m_row, m_col);
}

void GridModel::SetText(const QString& text) {
    SetTextMatrix(m_row, m_col, text);
}

bool GridModel::IsSelected(int row, int col) const {
    if (row < 0 || row >= Rows() || !ValidCol(col)) {
        return false;
    }
    // With the current cell at (5,2) and the corner at (3,4), rows 3..5 and columns 2..4 are
    // selected.
    return row >= std::min(m_row, m_rowSel) && row <= std::max(m_row, m_rowSel) &&
           col >= std::min(m_col, m_colSel) && col <= std::max(m_col, m_colSel);
}

void GridModel::ClampCurrentCell() {
    const int last = Rows() - 1;
    // Columns never go out of range because their count is fixed, so only the rows are clamped
    // here.
    if (m_row <= last && m_rowSel <= last) {
        return;
    }
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    Q_EMIT CurrentCellChanged();
}

// --- Pictures and colours ---

qint32 GridModel::CellPicture(int row, int col) const {
    const GridRow* r = RowAt(row);
    if (!r || !ValidCol(col)) {
        return kNoPicture;
    }
    if (row == 0) {
        return m_headerPictures[static_cast<size_t>(col)];
    }
    if (col == colState) {
        return r->statePicture;
    }
    if (col == colIcon) {
        return r->iconPicture;
    }
    // Entry rows have no picture in the text columns.
    return kNoPicture;
}

void GridModel::SetCellPicture(int row, int col, qint32 pictureId) {
    GridRow* r = MutableRowAt(row);
    if (!r || !ValidCol(col)) {
        return;
    }
    qint32* slot = nullptr;
    if (row == 0) {
        slot = &m_headerPictures[static_cast<size_t>(col)];
    } else if (col == colState) {
        slot = &r->statePicture;
    } else if (col == colIcon) {
        slot = &r->iconPicture;
    }
    // A write to an entry row's text column finds no slot and is ignored, as is an unchanged id,
    // which sends no signal.
    if (!slot || *slot == pictureId) {
        return;
    }
    *slot = pictureId;
    EmitRowChanged(row, col, col);
}

GridRgb GridModel::CellForeColor(int row, int col) const {
    const GridRow* r = RowAt(row);
    if (!r || !ValidCol(col)) {
        return 0;
    }
    if (r->foreColors) {
        const GridRgb own = (*r->foreColors)[static_cast<size_t>(col)];
        if (own != kGridDefaultColor) {
            return own;
        }
    }
    return m_colors.text;
}

void GridModel::SetCellForeColor(int row, int col, GridRgb color) {
    GridRow* r = MutableRowAt(row);
    if (!r || !ValidCol(col)) {
        return;
    }
    if (!r->foreColors) {
        // Filled with the default marker so that the row's other cells keep the grid's text
        // colour.
        r->foreColors = std::make_unique<std::array<GridRgb, kGridColumns>>();
        r->foreColors->fill(kGridDefaultColor);
    }
    (*r->foreColors)[static_cast<size_t>(col)] = color & 0xFFFFFFu;
    EmitRowChanged(row, col, col);
}

void GridModel::SetGridColors(const Colors& colors) {
    m_colors = colors;
    Q_EMIT GridColorsChanged();
}

// --- Column widths ---

int GridModel::ColWidth(int col) const {
    return ValidCol(col) ? m_colWidths[static_cast<size_t>(col)] : 0;
}

void GridModel::SetColWidth(int col, int twips) {
    // Negative widths are rejected, and an unchanged width sends no ColWidthChanged.
    if (!ValidCol(col) || twips < 0 || m_colWidths[static_cast<size_t>(col)] == twips) {
        return;
    }
    m_colWidths[static_cast<size_t>(col)] = twips;
    Q_EMIT ColWidthChanged(col);
}

// --- QAbstractTableModel ---

int GridModel::rowCount(const QModelIndex& parent) const {
    // The header row is left out of the model's count and shown as the horizontal header.
    return parent.isValid() ? 0 : Rows() - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // An index from another model is rejected before its row is used here.
    if (!index.isValid() || index.model() != this) {
        return QVariant();
    }
    // Model row 0 is grid row 1; the header never reaches data().
    const int row = index.row() + 1;
    const int col = index.column();
    const GridRow* r = RowAt(row);
    if (!r || !ValidCol(col)) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            return r->text[static_cast<size_t>(col)];
        case PictureRole:
            return CellPicture(row, col);
        case RowDataRole:
            return r->rowData;
        case ForeColorRole:
            return CellForeColor(row, col);
        default:
            return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !ValidCol(section)) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            // The header texts are the cell texts of grid row 0.
            return m_rows[0].text[static_cast<size_t>(section)];
        case PictureRole:
            return m_headerPictures[static_cast<size_t>(section)];
        case RowDataRole:
            return m_rows[0].rowData;
        case ForeColorRole:
            return CellForeColor(0, section);
        default:
            return QVariant();
    }
}

void GridModel::EmitRowChanged(int row, int firstCol, int lastCol) {
    if (row == 0) {
        // Grid row 0 has no model row, so its changes go out as header changes for the same
        // columns.
        Q_EMIT headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    } else {
        Q_EMIT dataChanged(index(row - 1, firstCol), index(row - 1, lastCol));
    }
}

QString RowPath(const GridRow& row) {
    // The folder text ends with "/", so plain concatenation gives the path: "/home/a/" + "b.txt"
    // is "/home/a/b.txt".
    return row.text[colFolder] + row.text[colName];
}

QString RowPath(const GridModel& grid, int row) {
    const GridRow* r = grid.RowAt(row);
    return r ? RowPath(*r) : QString();
}

}  // namespace tandemo
