/*
 * Builds the top pane's search, replace and compare tools as direct children of a group box, each
 * placed in twips from the pane's inner width W, and keeps the frame's caption fitted to the room
 * left on its line. The constructor and LayoutTools use the same formulas (lists W - 6400 wide,
 * button columns at W - 4250, W - 2950 and W - 1650), so a change to one must be made in the
 * other. FitCaption runs after construction, after each layout, and on every resize, font change
 * or style change. event then limits the caption's tip to the caption itself.
 */
#include "panes/ToolsFrame.h"

#include <QHelpEvent>
#include <QStyleOptionGroupBox>
#include <QToolTip>
#include <algorithm>

#include "common/Twips.h"

namespace tandemo {

namespace {

// Every button made here gets its caption, tip and starting enabled state in one step; enabling
// later is left to whoever holds the public pointers.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& tip, bool enabled) {
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(tip);
    b->setEnabled(enabled);
    return b;
}

// Text of a disabled button drawn on its own colour: dark enough to stay
// readable on the light colours of the tools, lighter than the enabled text.
constexpr QRgb kDisabledCaption = 0x606060;

// Sets the Button colour for every colour group, and only the disabled ButtonText, so enabled text
// keeps the style's colour.
void SetBackground(QWidget* w, QColor color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Button, color);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgb(kDisabledCaption));
    w->setPalette(p);
}

QCheckBox* MakeCheck(QWidget* parent, const QString& caption, const QString& tip) {
    auto* c = new QCheckBox(caption, parent);
    c->setToolTip(tip);
    return c;
}

}  // namespace

// Example with W = 9000: the lists are 2600 twips wide from 2040, and the three button columns
// start at 4750, 6050 and 7350. Each column is 1215 wide, which leaves 85 twips before the next.
// The constructor does not set the frame's own size; LayoutTools does.
ToolsFrame::ToolsFrame(int W, QWidget* parent) : QGroupBox(kCaption, parent) {
    const QFont courier(QStringLiteral("Courier New"));
    for (int i = 0; i < 2; ++i) {
        cmbReplace[i] = new QComboBox(this);
        cmbReplace[i]->setEditable(true);
        cmbReplace[i]->setFont(courier);
        // NoInsert keeps typed text from being added to the list when Enter is pressed.
        cmbReplace[i]->setInsertPolicy(QComboBox::NoInsert);
    }
    cmbReplace[0]->setEditText(QStringLiteral("Ajouter une recherche"));
    cmbReplace[0]->setToolTip(
        QStringLiteral("Si le texte à rechercher est vide, la recherche sera ignorée"));
    PlaceTwips(cmbReplace[0], 2040, 360, W - 6400, 330);
    PlaceTwips(cmbReplace[1], 2040, 720, W - 6400, 330);

    // The two captions end where their lists begin (the arrow points at the
    // list; the labels' last 15 twips lie under it); the help button stands
    // over the left of the first one.
    Label2_2 = new QLabel(QStringLiteral("Texte à rechercher ->"), this);
    // 360 + 1695 and 0 + 2055 both end at 2055, which is 15 twips past the lists' left edge of
    // 2040.
    PlaceTwips(Label2_2, 360, 390, 1695, 255);
    Label2_1 = new QLabel(QStringLiteral("Texte de remplacement ->"), this);
    PlaceTwips(Label2_1, 0, 750, 2055, 255);
    for (QLabel* label : {Label2_1, Label2_2}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setContentsMargins(0, 0, TwipsToPx(15), 0);
    }

    CmdAideSearch = new QToolButton(this);
    PlaceTwips(CmdAideSearch, 120, 360, 375, 315);

    cmdClearItem = MakeButton(
        this, QStringLiteral("Effacer"),
        QStringLiteral("Efface l'item courant dans la liste de recherche / remplacement"), false);
    PlaceTwips(cmdClearItem, W - 4250, 120, 1215, 255);
    cmdClearAll = MakeButton(this, QStringLiteral("Effacer tout"),
                             QStringLiteral("Efface toute liste de recherche"), false);
    PlaceTwips(cmdClearAll, W - 4250, 380, 1215, 255);
    cmdSave = MakeButton(this, QStringLiteral("Sauvegarder"),
                         QStringLiteral("Sauvegarder ces paramètres de remplacement"), false);
    PlaceTwips(cmdSave, W - 4250, 680, 1215, 255);
    cmdLoad = MakeButton(this, QStringLiteral("Charger"),
                         QStringLiteral("Charger des paramètres de remplacement"), true);
    PlaceTwips(cmdLoad, W - 4250, 960, 1215, 255);

    // The busy picture spans tops 360 to 975, over the column of Effacer tout, Sauvegarder and
    // Charger. It starts hidden.
    PictureParcourir = new QLabel(this);
    PictureParcourir->setToolTip(QStringLiteral("Cliquez ici pour arrêter"));
    PictureParcourir->setAlignment(Qt::AlignCenter);
    PlaceTwips(PictureParcourir, W - 4250, 360, 855, 615);
    PictureParcourir->hide();

    cmdViewReplace = MakeButton(
        this, QStringLiteral("Voir les fichiers"),
        QStringLiteral("Montre les fichiers contenant au moins un des textes à rechercher"), false);
    SetBackground(cmdViewReplace, QColor(0, 255, 255));
    PlaceTwips(cmdViewReplace, W - 2950, 160, 1215, 255);
    cmdReplaceInFile = MakeButton(
        this, QStringLiteral("Remplacer !"),
        QStringLiteral(
            "Lles fichiers originaux seront sauvegardé dans un sous dossier 'sauvegarde'"),
        false);
    SetBackground(cmdReplaceInFile, QColor(255, 192, 192));
    PlaceTwips(cmdReplaceInFile, W - 2950, 400, 1215, 255);

    labMessage = new QLabel(this);
    labMessage->setTextFormat(Qt::PlainText);
    QPalette lp = labMessage->palette();
    lp.setColor(QPalette::WindowText, QColor(128, 64, 0));
    labMessage->setPalette(lp);
    // The label runs from W - 2950 to W - 55, across the two right-hand columns. It starts hidden.
    PlaceTwips(labMessage, W - 2950, 480, 2895, 255);
    labMessage->hide();

    chkCopyFullPath =
        MakeCheck(this, QStringLiteral("Cpy FullPath"),
                  QStringLiteral("Copier (déplacer) les fichiers avec le chemin complet"));
    // Checked from the start even though the box itself starts hidden.
    chkCopyFullPath->setChecked(true);
    PlaceTwips(chkCopyFullPath, W - 2950, 660, 1215, 255);
    chkCopyFullPath->hide();

    cmdCmp = MakeButton(this, QStringLiteral("Comparer"),
                        QStringLiteral("Comparer et cocher les fichiers (même nom)"), true);
    SetBackground(cmdCmp, QColor(0, 255, 0));
    PlaceTwips(cmdCmp, W - 1650, 160, 1215, 255);
    cmdDouble = MakeButton(this, QStringLiteral("Doublons"),
                           QStringLiteral("recherche des doublons grille du haut"), true);
    SetBackground(cmdDouble, QColor(0, 255, 0));
    PlaceTwips(cmdDouble, W - 1650, 400, 1215, 255);
    chkCmpDate =
        MakeCheck(this, QStringLiteral("Date-heure"),
                  QStringLiteral("Comparaison avec même heure, même date (en plus du nom)"));
    PlaceTwips(chkCmpDate, W - 1650, 660, 1215, 255);
    ChkCmpSize = MakeCheck(this, QStringLiteral("Taille"),
                           QStringLiteral("Prend en compte la taille du fichier"));
    // Starts disabled, unlike the date check box beside it.
    ChkCmpSize->setEnabled(false);
    PlaceTwips(ChkCmpSize, W - 1650, 880, 1215, 255);
    // Every child must already be placed here, because FitCaption measures against their geometry.
    FitCaption();
}

// Only the width-dependent values are touched here. Example with W = 9000: the frame becomes 8700
// twips wide.
void ToolsFrame::LayoutTools(int W) {
    SetWidthTwips(cmbReplace[0], W - 6400);
    SetWidthTwips(cmbReplace[1], W - 6400);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdClearItem, cmdClearAll, cmdSave, cmdLoad}) {
        SetLeftTwips(w, W - 4250);
    }
    SetLeftTwips(cmdViewReplace, W - 2950);
    SetLeftTwips(cmdReplaceInFile, W - 2950);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCmp, cmdDouble, chkCmpDate, ChkCmpSize}) {
        SetLeftTwips(w, W - 1650);
    }
    SetLeftTwips(chkCopyFullPath, W - 2950);
    SetWidthTwips(this, W - 300);
    SetLeftTwips(PictureParcourir, W - 4250);
    SetLeftTwips(labMessage, W - 2950);
    // The controls may move while the frame's width stays the same, and then no resize event
    // arrives, so the caption is fitted here explicitly.
    FitCaption();
}

// The text is swapped in after initStyleOption, so a cut caption is measured with the frame's own
// font, style and flags, just as it is drawn.
QRect ToolsFrame::CaptionRect(const QString& text) const {
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    opt.text = text;
    return style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, this);
}

void ToolsFrame::FitCaption() {
    // The caption's line ends at the first control that reaches into it,
    // hidden ones included, so the caption does not change with the busy switch.
    const QRect whole = CaptionRect(kCaption);
    // Controls that start at or left of the caption's left edge, or that lie above or below its
    // line, do not shorten it.
    int end = width() - 1;
    for (const QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect place = control->geometry();
        if (place.top() <= whole.bottom() && place.bottom() >= whole.top() &&
            place.left() > whole.left()) {
            end = std::min(end, place.left() - 1);
        }
    }
    QString shown = kCaption;
    if (whole.right() > end) {
        // The style may draw the caption in another font (bold): cut until
        // the drawn caption ends in time.
        const QFontMetrics fm(font());
        // The width shrinks 2 pixels at a time from the caption's full advance in the widget font,
        // until the style's own rectangle fits. Example: with an advance of 400 and end = 300,
        // this tries 400, 398 and so on. If nothing fits down to 2, the last elided text is kept.
        for (int room = fm.horizontalAdvance(kCaption); room > 0; room -= 2) {
            shown = fm.elidedText(kCaption, Qt::ElideRight, room);
            if (CaptionRect(shown).right() <= end) {
                break;
            }
        }
    }
    // The title is set only when it changes, not on every resize.
    if (shown != title()) {
        setTitle(shown);
    }
    // The tip is empty while the caption is whole, so only a cut caption has a tip.
    setToolTip(shown == kCaption ? QString() : kCaption);
}

bool ToolsFrame::event(QEvent* event) {
    // The whole caption is the tip of the cut caption only, not of every
    // control of the frame without a tip of its own.
    if (event->type() == QEvent::ToolTip &&
        !CaptionRect(title()).contains(static_cast<QHelpEvent*>(event)->pos())) {
        // QGroupBox::event is skipped here, so the frame's own tip, the whole caption, never shows
        // from a point outside the caption.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QGroupBox::event(event);
}

void ToolsFrame::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // The base class handles the resize first, so width() is already the new width when the
    // caption is refitted.
    FitCaption();
}

void ToolsFrame::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // Only font and style changes alter the caption's measured rectangle; other changes are passed
    // on untouched.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitCaption();
    }
}

}  // namespace tandemo
