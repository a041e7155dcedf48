#include "panes/GridView.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "common/GridModel.h"
#include "common/Twips.h"
#include "panes/GridHeaderView.h"
#include "panes/UserInput.h"

namespace tandemo {

namespace {

constexpr int kWheelNotch = 120;  // eighths of a degree in one wheel notch

}  // namespace

GridView::GridView(GridModel* model, QWidget* parent)
    : QTableView(parent),
      m_model(model),
      m_delegate(new GridDelegate(model, this)),
      m_header(new GridHeaderView(model, kRowHeightPx, this)) {
    m_header->setMinimumSectionSize(0);  // 5 twips must give a hidden column
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(false);
    setHorizontalHeader(m_header);
    // Widths follow the model only; no fitting to the contents on a handle double click.
    disconnect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(kRowHeightPx);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);  // the model keeps the selection
    setAutoScroll(false);
    setTabKeyNavigation(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);

    setModel(model);
    if (m_model) {
        // The selection shows in the system's highlight colour.
        GridModel::Colors colors = m_model->GridColors();
        colors.selectionBack = palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu;
        m_model->SetGridColors(colors);
    }

    m_header->viewport()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });
    connect(m_header, &QHeaderView::sectionResized, this, &GridView::OnSectionResized);
    if (m_model) {
        connect(m_model, &GridModel::CurrentCellChanged, viewport(), qOverload<>(&QWidget::update));
        connect(m_model, &GridModel::ColWidthChanged, this, &GridView::ApplyColWidth);
        connect(m_model, &GridModel::GridColorsChanged, this, [this] {
            viewport()->update();
            m_header->viewport()->update();
        });
        // Lay out at once when the rows change, so that the top row and the
        // visible rows read right away (the pane paints right after a listing).
        auto layoutNow = [this] { executeDelayedItemsLayout(); };
        connect(m_model, &QAbstractItemModel::modelReset, this, [this, layoutNow] {
            ApplyAllColWidths();
            layoutNow();
        });
        connect(m_model, &QAbstractItemModel::rowsInserted, this, layoutNow);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, layoutNow);
    }
    ApplyAllColWidths();
}

GridView::~GridView() = default;

void GridView::SetPictureLookup(GridPictureLookup lookup) {
    m_delegate->SetPictureLookup(lookup);
    m_header->SetPictureLookup(std::move(lookup));
    viewport()->update();
    m_header->viewport()->update();
}

// --- Rows on screen ---

int GridView::TopRow() const {
    return verticalScrollBar()->value() + 1;
}

void GridView::SetTopRow(int row) {
    if (!m_model || row < 1 || row >= m_model->Rows()) {
        return;
    }
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row - 1);
}

int GridView::LastVisibleRow() const {
    if (!m_model || m_model->Rows() < 2) {
        return TopRow() - 1;
    }
    const int r = rowAt(viewport()->height() - 1);
    return r >= 0 ? r + 1 : m_model->Rows() - 1;
}

bool GridView::RowIsVisible(int row) const {
    if (!m_model || row < 0 || row >= m_model->Rows()) {
        return false;
    }
    if (row == 0) {
        return !m_header->isHidden();
    }
    const int y = rowViewportPosition(row - 1);
    return y + rowHeight(row - 1) > 0 && y < viewport()->height();
}

// --- Current cell rectangle and placement ---

QRect GridView::CurrentCellRect() const {
    if (!m_model) {
        return QRect();
    }
    const int row = m_model->Row();
    const int col = m_model->Col();
    if (col < 0 || col >= kGridColumns || row < 0 || row >= m_model->Rows()) {
        return QRect();
    }
    if (row == 0) {
        return QRect(m_header->x() + m_header->sectionViewportPosition(col), m_header->y(),
                     m_header->sectionSize(col), m_header->height());
    }
    return QRect(viewport()->x() + columnViewportPosition(col),
                 viewport()->y() + rowViewportPosition(row - 1), columnWidth(col),
                 rowHeight(row - 1));
}

int GridView::CellLeft() const {
    return CurrentCellRect().x() * kTwipsPerPixel;
}
int GridView::CellTop() const {
    return CurrentCellRect().y() * kTwipsPerPixel;
}
int GridView::CellWidth() const {
    return CurrentCellRect().width() * kTwipsPerPixel;
}
int GridView::CellHeight() const {
    return CurrentCellRect().height() * kTwipsPerPixel;
}

void GridView::SetGeometryTwips(int left, int top, int width, int height) {
    const int w = width < 0 ? this->width() : TwipsToPx(width);
    const int h = height < 0 ? this->height() : TwipsToPx(height);
    setGeometry(TwipsToPx(left), TwipsToPx(top), w, h);
}

// --- Column widths ---

void GridView::ApplyColWidth(int col) {
    if (!m_model || col < 0 || col >= kGridColumns) {
        return;
    }
    m_applyingWidths = true;
    m_header->resizeSection(col, TwipsToPx(m_model->ColWidth(col)));
    m_applyingWidths = false;
}

void GridView::ApplyAllColWidths() {
    for (int c = 0; c < kGridColumns; ++c) {
        ApplyColWidth(c);
    }
}

void GridView::OnSectionResized(int col, int oldSize, int newSize) {
    // Only a column dragged by the user goes back into the model; the view's
    // own resizes would lose the twips below one pixel.
    if (m_applyingWidths || !m_leftPressed || !m_model) {
        return;
    }
    m_headerResized = true;
    m_model->SetColWidth(col, newSize * kTwipsPerPixel);
}

// --- Mouse ---

QPoint GridView::ToTwips(QWidget* source, QPoint pos) const {
    return source->mapTo(this, pos) * kTwipsPerPixel;
}

void GridView::TrackBodyCell(QPoint viewportPos) {
    const int r = rowAt(viewportPos.y());
    m_mouseRow = r < 0 ? -1 : r + 1;
    m_mouseCol = columnAt(viewportPos.x());
}

void GridView::TrackHeaderCell(QPoint headerPos) {
    m_mouseRow = 0;
    m_mouseCol = m_header->logicalIndexAt(headerPos.x());
}

void GridView::SelectBodyCell(QPoint viewportPos, bool extend) {
    const int r = rowAt(viewportPos.y());
    const int c = columnAt(viewportPos.x());
    if (!m_model || r < 0 || c < 0) {
        return;
    }
    if (extend) {
        m_model->SetRowSel(r + 1);
        m_model->SetColSel(c);
    } else {
        m_model->SetRow(r + 1);
        m_model->SetCol(c);
    }
    m_selecting = true;
}

void GridView::ExtendToPointer(QPoint viewportPos) {
    // The corner follows the pointer; outside the cells it stays on the nearest one.
    if (!m_model || m_model->Rows() < 2) {
        return;
    }
    const int x = std::clamp(viewportPos.x(), 0, std::max(0, viewport()->width() - 1));
    const int y = std::clamp(viewportPos.y(), 0, std::max(0, viewport()->height() - 1));
    int r = rowAt(y);
    if (r < 0) {
        r = m_model->Rows() - 2;
    }
    int c = columnAt(x);
    if (c < 0) {
        c = m_header->logicalIndexAt(m_header->length() - 1);
    }
    if (c < 0) {
        return;
    }
    m_model->SetRowSel(r + 1);
    m_model->SetColSel(c);
}

void GridView::Pressed(QWidget* source, QMouseEvent* event) {
    // The second press of a double click comes as the double click itself.
    if (event->flags() & Qt::MouseEventCreatedDoubleClick) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    if (source == viewport()) {
        TrackBodyCell(pos);
        if (event->button() == Qt::LeftButton) {
            SelectBodyCell(pos, event->modifiers() & Qt::ShiftModifier);
        }
    } else {
        TrackHeaderCell(pos);
    }
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        m_afterDoubleClick = false;
        m_headerResized = false;
    }
    const QPoint t = ToTwips(source, pos);
    Q_EMIT MouseDown(event->button(), event->modifiers(), t.x(), t.y());
}

void GridView::Released(QWidget* source, QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (source == viewport()) {
        TrackBodyCell(pos);
    } else {
        TrackHeaderCell(pos);
    }
    const bool left = event->button() == Qt::LeftButton;
    const bool click = left && m_leftPressed && !m_afterDoubleClick && !m_headerResized;
    if (left) {
        m_selecting = false;
        m_leftPressed = false;
        m_afterDoubleClick = false;
    }
    const QPoint t = ToTwips(source, pos);
    Q_EMIT MouseUp(event->button(), event->modifiers(), t.x(), t.y());
    if (click) {
        Q_EMIT Click();
    }
}

void GridView::DoubleClicked(QWidget* source, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        Pressed(source, event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (source == viewport()) {
        TrackBodyCell(pos);
        SelectBodyCell(pos, event->modifiers() & Qt::ShiftModifier);
    } else {
        TrackHeaderCell(pos);
    }
    m_leftPressed = true;
    m_afterDoubleClick = true;
    m_headerResized = false;
    Q_EMIT DblClick();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    Pressed(viewport(), event);
    event->accept();
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    TrackBodyCell(pos);
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        ExtendToPointer(pos);
    }
    event->accept();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    Released(viewport(), event);
    event->accept();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    DoubleClicked(viewport(), event);
    event->accept();
}

bool GridView::viewportEvent(QEvent* event) {
    // A busy grid takes no input: the rows, the header and the scroll bars
    // stay as the running job leaves them.
    if (!isEnabled() && IsUserInputEvent(event)) {
        event->accept();
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    const bool onHeader = watched == m_header->viewport();
    const bool onScrollBar = watched == verticalScrollBar() || watched == horizontalScrollBar();
    if ((onHeader || onScrollBar) && !isEnabled() && IsUserInputEvent(event)) {
        event->accept();
        return true;  // swallowed: a busy grid takes no input
    }
    if (event->type() == QEvent::Wheel &&
        (onHeader || watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        HandleWheel(static_cast<QWheelEvent*>(event));
        return true;  // the grid never scrolls on the wheel by itself
    }
    if (onHeader) {
        // The header keeps its own handling (column resizing); the grid only
        // reports the events and tracks the cell under the pointer. Only mouse
        // events are read as such.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                Pressed(m_header->viewport(), static_cast<QMouseEvent*>(event));
                break;
            case QEvent::MouseButtonRelease:
                Released(m_header->viewport(), static_cast<QMouseEvent*>(event));
                break;
            case QEvent::MouseButtonDblClick:
                DoubleClicked(m_header->viewport(), static_cast<QMouseEvent*>(event));
                break;
            case QEvent::MouseMove:
                TrackHeaderCell(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;
            default:
                break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// --- Wheel ---

void GridView::wheelEvent(QWheelEvent* event) {
    if (!isEnabled()) {
        event->accept();
        return;
    }
    HandleWheel(event);
}

void GridView::HandleWheel(QWheelEvent* event) {
    event->accept();
    const int towardsUser = -event->angleDelta().y();
    if (towardsUser == 0) {
        return;
    }
    // Fine-grained wheels send parts of a notch; a turn back starts afresh.
    if ((m_wheelRemainder > 0 && towardsUser < 0) || (m_wheelRemainder < 0 && towardsUser > 0)) {
        m_wheelRemainder = 0;
    }
    m_wheelRemainder += towardsUser;
    const int notches = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= notches * kWheelNotch;
    if (notches != 0) {
        Q_EMIT Wheel(notches);
    }
}

// --- Keys ---

void GridView::EnsureCellVisible(int row, int col) {
    if (m_model && row >= 1 && row < m_model->Rows()) {
        scrollTo(m_model->index(row - 1, col), QAbstractItemView::EnsureVisible);
    }
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        m_keysDown.Pressed(event->nativeScanCode(), event->key(), event->modifiers());
    }
    if (!m_model) {
        event->ignore();
        return;
    }
    // The arrows move the current cell; with Shift they move the selection corner.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int row = extend ? m_model->RowSel() : m_model->Row();
    int col = extend ? m_model->ColSel() : m_model->Col();
    const int lastRow = m_model->Rows() - 1;
    const int page = std::max(1, viewport()->height() / kRowHeightPx);
    switch (event->key()) {
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_Left:
            --col;
            break;
        case Qt::Key_Right:
            ++col;
            break;
        case Qt::Key_PageUp:
            row -= page;
            break;
        case Qt::Key_PageDown:
            row += page;
            break;
        case Qt::Key_Home:
            col = 0;
            if (ctrl) {
                row = 1;
            }
            break;
        case Qt::Key_End:
            col = kGridColumns - 1;
            if (ctrl) {
                row = lastRow;
            }
            break;
        default:
            event->accept();  // the grid keeps its keys; they act on release, through KeyUp
            return;
    }
    event->accept();
    if (lastRow < 1) {
        return;
    }
    row = std::clamp(row, 1, lastRow);
    col = std::clamp(col, 0, kGridColumns - 1);
    if (extend) {
        m_model->SetRowSel(row);
        m_model->SetColSel(col);
    } else {
        m_model->SetRow(row);
        m_model->SetCol(col);
    }
    EnsureCellVisible(row, col);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // A held key repeats its press and release; only the real release counts,
    // so that a held Del deletes once.
    if (event->isAutoRepeat()) {
        return;
    }
    // The key acts as the chord it was pressed in, whatever was let go first.
    // A release whose press the grid did not see (the keyboard came to it
    // mid-chord, or a dialog closed on the press) does nothing.
    if (const std::optional<KeyChord> chord =
            m_keysDown.Released(event->nativeScanCode(), event->key())) {
        Q_EMIT KeyUp(chord->key, chord->modifiers);
    }
}

// --- Focus ---

void GridView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT GotFocus();
    }
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // Keys let go elsewhere never come back here as releases.
    m_keysDown.Clear();
    // Opening the grid's own pop-up menu does not take the focus away.
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT LostFocus();
    }
}

}  // namespace tandemo
