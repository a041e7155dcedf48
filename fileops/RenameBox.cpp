/*
 * Drives one pane's in-place rename box. BeginRename places txtSaisie over the current name cell
 * and disables both panes; EndRename commits or drops the typed name and enables them again. Keys
 * reach the box through eventFilter, which turns Enter and Esc into txtSaisie_KeyPress codes and
 * passes other single characters on. A forbidden character is reported on key press, kept in
 * RefusedChar, and removed from the text on key release. The row, folder and name saved on opening
 * let the commit rename the item the box was opened on and update only that row.
 */
#include "fileops/RenameBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Twips.h"
#include "fileops/FileOpsState.h"
#include "fileops/ItemRename.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PaneGridPictures.h"
#include "panes/PanePair.h"

namespace tandemo {

namespace {

// These are the character codes txtSaisie_KeyPress receives for Enter and Esc.
constexpr int kEnter = 13;
constexpr int kEscape = 27;

}  // namespace

RenameBox::RenameBox(FilePane& pane) : QObject(&pane), m_pane(pane) {
    // The filter sees every key of the box before the box handles it.
    pane.txtSaisie->installEventFilter(this);
}

void RenameBox::BeginRename() {
    GridModel& grid = m_pane.Grid();
    GridView* view = m_pane.MSHFlexGrid;
    QLineEdit* box = m_pane.txtSaisie;
    // A second open while the box is shown, or a grid with no selection, is ignored.
    if (m_open || grid.RowSel() == 0) {
        return;
    }
    const int row = grid.Row();
    grid.SetCol(colName);
    // The selection is narrowed to the current row and the name column before the box opens.
    grid.SetRowSel(row);
    const QString name = grid.TextMatrix(row, colName);
    // The header and the trailing empty row name no item.
    if (row < 1 || row > grid.RowData(0) || name.isEmpty()) {
        return;
    }
    box->setText(name);
    // Scrolling first puts the cell on screen, so the geometry read next is that of a visible
    // cell.
    view->scrollTo(view->model()->index(row - 1, colName));
    // Cell positions come in twips and are converted to pixels; adding the view's own position
    // places the box in the coordinates of the view's parent.
    box->setGeometry(view->x() + TwipsToPx(view->CellLeft()),
                     view->y() + TwipsToPx(view->CellTop()), TwipsToPx(view->CellWidth()),
                     TwipsToPx(view->CellHeight()));
    m_open = true;
    m_row = row;
    m_folder = grid.TextMatrix(row, colFolder);
    m_name = name;
    RefusedChar.clear();
    // gRenaming and the disabled panes keep other commands from acting while the box is open;
    // EndRename undoes both.
    m_pane.Pair().gRenaming = true;
    m_pane.Pair().SetPanesEnabled(false, 0);
    box->show();
    box->raise();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void RenameBox::EndRename(bool& commit) {
    if (!m_open) {
        return;
    }
    QLineEdit* box = m_pane.txtSaisie;
    const QString typed = box->text();
    // A name of blanks never reaches CommitRename, and the caller's commit variable is set false
    // as well.
    if (typed.trimmed().isEmpty()) {
        commit = false;
    }
    if (commit) {
        const RenameResult result =
            CommitRename(m_folder, m_name, typed, &m_pane.Pair().services().questions);
        GridModel& grid = m_pane.Grid();
        // The row still shows the item it was opened on (nothing can change
        // the rows while both panes are busy; checked all the same).
        if (result.outcome == RenameResult::Renamed &&
            grid.TextMatrix(m_row, colFolder) == m_folder &&
            grid.TextMatrix(m_row, colName) == m_name) {
            grid.SetTextMatrix(m_row, colName, result.newName);
            // After the name changes, the visible row icons are repainted, but only when the pane
            // has a pictures helper.
            if (PaneGridPictures* pictures = m_pane.GridPictures()) {
                pictures->PaintVisibleRowIcons(true);
            }
        }
    }
    // The box closes whatever the rename's outcome, and focus returns to the grid.
    m_open = false;
    RefusedChar.clear();
    box->hide();
    m_pane.Pair().SetPanesEnabled(true, 0);
    m_pane.Pair().gRenaming = false;
    m_pane.MSHFlexGrid->setFocus(Qt::OtherFocusReason);
}

void RenameBox::txtSaisie_KeyPress(int code) {
    if (!m_open) {
        return;
    }
    if (code == kEnter || code == kEscape) {
        bool commit = code == kEnter;
        EndRename(commit);
        return;
    }
    // Only codes that fit in one UTF-16 unit are checked against the forbidden characters.
    if (code > 0 && code <= 0xFFFF && IsRefusedChar(QChar(char16_t(code)))) {
        // The character is kept until the key release, when txtSaisie_KeyUp removes it.
        RefusedChar = QChar(char16_t(code));
        m_pane.Pair().services().questions.MsgBox(RefusedCharsMessage(), MsgButtons::Ok,
                                                  MsgIcon::None, kAppTitle);
    }
}

void RenameBox::txtSaisie_KeyUp() {
    if (RefusedChar.isEmpty()) {
        return;
    }
    QLineEdit* box = m_pane.txtSaisie;
    const int position = box->cursorPosition();
    QString text = box->text();
    // For example, with a refused character c, "acb" with the caret at 2 becomes "ab" with the
    // caret at 1.
    text.remove(RefusedChar, Qt::CaseSensitive);
    RefusedChar.clear();
    box->setText(text);
    if (position > 0) {
        box->setCursorPosition(position - 1);
    }
}

bool RenameBox::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched != m_pane.txtSaisie) {
        return false;
    }
    if (type == QEvent::KeyRelease) {
        // Auto-repeat releases are skipped, so only the real release cleans the text.
        if (!key->isAutoRepeat()) {
            txtSaisie_KeyUp();
        }
        return false;
    }
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            txtSaisie_KeyPress(kEnter);
            // Enter and Esc are consumed so the line edit does not act on them as well; the box is
            // already closed by then.
            return true;
        case Qt::Key_Escape:
            txtSaisie_KeyPress(kEscape);
            return true;
        default:
            break;
    }
    const QString text = key->text();
    // Keys without exactly one character of text, such as arrows or modifiers, never reach
    // txtSaisie_KeyPress.
    if (text.size() == 1) {
        txtSaisie_KeyPress(text[0].unicode());
    }
    return false;  // the character reaches the box
}

}  // namespace tandemo
