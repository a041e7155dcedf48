#include "tools/ToolsFramePairs.h"

#include <QLineEdit>

#include "common/GridModel.h"
#include "common/Questions.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/PanePair.h"
#include "panes/PanesState.h"
#include "panes/RowChecks.h"
#include "panes/ToolsFrame.h"

namespace tandemo {

ToolsFramePairs::ToolsFramePairs(FilePane& top) : QObject(&top), m_top(top) {
    for (int i = 0; i < 2; ++i) {
        QComboBox* list = top.FrameReplace->cmbReplace[i];
        // No completion: it would fill the field with another pair's text.
        list->setCompleter(nullptr);
        connect(list, &QComboBox::activated, this,
                [this, i](int picked) { cmbReplace_Click(i, picked); });
        // Only the user's edits: the texts that a pick puts in the field are
        // not edits.
        connect(list->lineEdit(), &QLineEdit::textEdited, this,
                [this, i] { cmbReplace_Change(i); });
    }
}

void ToolsFramePairs::cmbReplace_Click(int index, int picked) {
    PanesState& state = PanesState::Instance();
    state.gEventsEnabled = false;
    auto& lists = m_top.FrameReplace->cmbReplace;
    QComboBox* search = lists[0];
    QComboBox* replacement = lists[1];
    const int n = search->count() - 1;
    if (index == 0 && picked == n) {
        // The sentinel becomes the search text of a new, empty pair n.
        search->setItemText(n, QString());
        search->addItem(kSentinel);
        replacement->addItem(QString());
        search->setCurrentIndex(n);
        replacement->setCurrentIndex(n);
    } else {
        lists[index == 0 ? 1 : 0]->setCurrentIndex(picked);
    }
    ReplacePairIndex = search->currentIndex();
    state.gEventsEnabled = true;
}

void ToolsFramePairs::cmbReplace_Change(int index) {
    PanesState& state = PanesState::Instance();
    if (!state.gEventsEnabled) {
        return;
    }
    state.gEventsEnabled = false;
    QComboBox* list = m_top.FrameReplace->cmbReplace[index];
    QLineEdit* field = list->lineEdit();
    const QString text = field->text();
    const int caret = field->cursorPosition();
    // The search list's last item is the sentinel, never a pair's text.
    const int pairs = m_top.FrameReplace->cmbReplace[0]->count() - 1;
    if (ReplacePairIndex < 0 || ReplacePairIndex >= pairs || ReplacePairIndex >= list->count()) {
        m_top.Pair().services().questions.MsgBox(
            QStringLiteral("Erreur : veuillez resélectionner dans la liste"), MsgButtons::Ok,
            MsgIcon::None, kAppTitle);
        state.gEventsEnabled = true;
        return;
    }
    list->setItemText(ReplacePairIndex, text);
    // Storing the item may reset the field and its caret.
    field->setText(text);
    field->setCursorPosition(caret);
    UpdateReplaceButtons();
    state.gEventsEnabled = true;
}

void ToolsFramePairs::UpdateReplaceButtons() {
    bool ready = false;
    if (!GridListIsEmpty(m_top.Grid())) {
        for (const QString& text : SearchTexts()) {
            if (!text.isEmpty()) {
                ready = true;
                break;
            }
        }
    }
    ToolsFrame* tools = m_top.FrameReplace;
    GridMenu& menu = m_top.Menu();
    tools->cmdViewReplace->setEnabled(ready);
    menu.menuViewReplace->setEnabled(ready);
    // The sub-menu itself, not only its entry in "Items Cochés": a disabled
    // menu shows grey and takes no click, whatever its entries say.
    menu.menuReplace->setEnabled(ready);
    SetReplaceEnabled(false);
}

void ToolsFramePairs::SetReplaceEnabled(bool enabled) {
    m_top.FrameReplace->cmdReplaceInFile->setEnabled(enabled);
    m_top.Menu().menuReplaceInFile->setEnabled(enabled);
}

QStringList ToolsFramePairs::SearchTexts() const {
    QComboBox* search = m_top.FrameReplace->cmbReplace[0];
    QStringList texts;
    for (int j = 0; j < search->count() - 1; ++j) {
        texts << search->itemText(j);
    }
    return texts;
}

QStringList ToolsFramePairs::ReplacementTexts() const {
    QComboBox* replacement = m_top.FrameReplace->cmbReplace[1];
    QStringList texts;
    for (int j = 0; j < replacement->count(); ++j) {
        texts << replacement->itemText(j);
    }
    return texts;
}

}  // namespace tandemo
