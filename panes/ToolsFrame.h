#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <array>

namespace tandemo {

// The top pane's tools frame `FrameReplace`: the search and replacement lists,
// their buttons, the compare buttons, and, while the panes are busy, the busy
// picture and the status label of listings and sorts. Positions inside the
// frame are relative to the frame, in twips. Where the pane is too narrow for
// the whole caption before the first control on its line ("Effacer" at the
// minimum window size), the caption ends with an ellipsis and the whole text
// shows as the tip of the caption.
class ToolsFrame : public QGroupBox {
    Q_OBJECT
public:
    // `paneWidth` is the pane's inner width in twips at creation.
    ToolsFrame(int paneWidth, QWidget* parent);

    // Places the tools for a pane of inner width `paneWidth` (twips): the list
    // widths and the lefts of the buttons, the frame's width, the busy picture
    // and the status label. Every other position keeps its design value.
    void LayoutTools(int paneWidth);

    // The frame's whole caption, shown cut where its line is too short.
    static inline const QString kCaption =
        QStringLiteral("Chercher et remplacer du texte dans les fichiers cochés ci-dessus");

    std::array<QComboBox*, 2> cmbReplace{};  // 0: search list, 1: replacement list
    QLabel* Label2_1 = nullptr;              // "Texte de remplacement ->"
    QLabel* Label2_2 = nullptr;              // "Texte à rechercher ->"
    QToolButton* CmdAideSearch = nullptr;
    QPushButton* cmdClearItem = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLoad = nullptr;
    QLabel* PictureParcourir = nullptr;  // busy animation
    QPushButton* cmdViewReplace = nullptr;
    QPushButton* cmdReplaceInFile = nullptr;
    QLabel* labMessage = nullptr;  // progress and end texts of listings and sorts
    QCheckBox* chkCopyFullPath = nullptr;
    QPushButton* cmdCmp = nullptr;
    QPushButton* cmdDouble = nullptr;
    QCheckBox* chkCmpDate = nullptr;
    QCheckBox* ChkCmpSize = nullptr;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption, whole or cut so that it ends before the first control on
    // its line; the tip then holds it whole.
    void FitCaption();
    // Where the style draws `text` as the frame's caption.
    QRect CaptionRect(const QString& text) const;
};

}  // namespace tandemo
