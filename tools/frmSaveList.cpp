/*
 * Builds the save options tool window in twips and ties its controls together: each option change
 * converts a fixed sample path through ConvertListPath and shows the result as a preview, and
 * Options gathers the choices for the caller. ShowFor disables the top pane, remembering its
 * focus, and shows the window; Form_Unload, reached from Annuler, Escape or the close button,
 * hides it and gives the pane and its focus back. Montrer(false) swaps the inputs for the progress
 * display while the list is written, and Montrer(true) swaps them back.
 */
#include "tools/frmSaveList.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "common/Twips.h"

namespace tandemo {

namespace {

// Children of the group box are placed in twips relative to the box, not to the window.
QGroupBox* MakeFrame(QWidget* parent, const QString& caption, int left, int top, int width,
                     int height) {
    auto* frame = new QGroupBox(caption, parent);
    PlaceTwips(frame, left, top, width, height);
    return frame;
}

}  // namespace

// No parent: a separate tool window. The top pane is kept only to be disabled and enabled again,
// not as owner.
frmSaveList::frmSaveList(QWidget* topPane) : QWidget(nullptr, Qt::Tool), m_topPane(topPane) {
    setWindowTitle(QStringLiteral("Options d'enregistrement"));
    setFixedSize(TwipsToPx(kWidthTwips), TwipsToPx(kHeightTwips));
    // Width less 120 twips of margin on each side, matching the frames' left edge of 120.
    const int inner = kWidthTwips - 240;

    // The tab order follows the order of creation: Ok first, then Annuler and
    // the options from the top. Ok has the focus whenever the window shows.
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    PlaceTwips(cmdOk, 4800, 6540, 1455, 375);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Annuler"), this);
    PlaceTwips(cmdCancel, 6390, 6540, 1455, 375);
    cmdOk->setFocus(Qt::OtherFocusReason);

    labFich = new QLabel(this);
    labFich->setTextFormat(Qt::PlainText);
    PlaceTwips(labFich, 120, 120, inner, 255);

    frameLines = MakeFrame(this, QStringLiteral("Lignes à enregistrer"), 120, 480, inner, 855);
    optFich[0] = new QRadioButton(QStringLiteral("Tous les fichiers de la liste"), frameLines);
    PlaceTwips(optFich[0], 240, 270, 5000, 255);
    optFich[1] = new QRadioButton(QStringLiteral("Seulement les fichiers cochés"), frameLines);
    PlaceTwips(optFich[1], 240, 540, 5000, 255);
    optFich[0]->setChecked(true);

    framePath = MakeFrame(this, QStringLiteral("Chemin"), 120, 1440, inner, 1215);
    optPath[0] = new QRadioButton(QStringLiteral("Tel quel (chemin\\nomFichier)"), framePath);
    PlaceTwips(optPath[0], 240, 270, 7000, 255);
    optPath[1] = new QRadioButton(
        QStringLiteral("Supprimer le chemin et ne garder que les noms des fichiers"), framePath);
    PlaceTwips(optPath[1], 240, 560, 7000, 255);
    optPath[2] =
        new QRadioButton(QStringLiteral("Prendre le chemin à partir du  caractère n°"), framePath);
    PlaceTwips(optPath[2], 240, 850, 4300, 255);
    optPath[0]->setChecked(true);
    txtStart = new QLineEdit(QStringLiteral("1"), framePath);
    PlaceTwips(txtStart, 4620, 820, 735, 285);

    frameUrl = MakeFrame(this, QStringLiteral("Transformer en URL"), 120, 2760, inner, 1215);
    chkAdd = new QCheckBox(QStringLiteral("Ajouter le texte suivant au chemin ->"), frameUrl);
    PlaceTwips(chkAdd, 240, 270, 3900, 255);
    txtAdd = new QLineEdit(QStringLiteral("http://"), frameUrl);
    // Right edge at 4200 + inner - 4440 = inner - 240 inside the frame, the same 240 margin as the
    // checkboxes' left edge.
    PlaceTwips(txtAdd, 4200, 240, inner - 4440, 285);
    chkSlash = new QCheckBox(QStringLiteral("transformer \\ en / (pour URL)"), frameUrl);
    PlaceTwips(chkSlash, 240, 560, 7000, 255);
    chkSpe = new QCheckBox(
        QStringLiteral("convertir les caractères spéciaux ( espace en %20 ...etc)"), frameUrl);
    PlaceTwips(chkSpe, 240, 850, 7000, 255);

    framePreview = MakeFrame(this, QStringLiteral("Apercu"), 120, 4080, inner, 2160);
    Label3 = new QLabel(QStringLiteral("Source"), framePreview);
    PlaceTwips(Label3, 240, 300, 1000, 255);
    Label4 = new QLabel(QStringLiteral("Résultat"), framePreview);
    PlaceTwips(Label4, 240, 1140, 1000, 255);
    for (int i = 0; i < 2; ++i) {
        labPreview[i] = new QLabel(framePreview);
        labPreview[i]->setTextFormat(Qt::PlainText);
        labPreview[i]->setWordWrap(true);
        labPreview[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PlaceTwips(labPreview[i], 1320, i == 0 ? 300 : 1140, inner - 1560, 780);
    }
    // The source label holds a fixed sample path; UpdatePreview converts it into the result label.
    labPreview[0]->setText(kSamplePath);
    QPalette result = labPreview[1]->palette();
    result.setColor(QPalette::WindowText, QColor(0, 0, 192));
    labPreview[1]->setPalette(result);

    LabRec = new QLabel(QStringLiteral("Enregistrement en cours..."), this);
    PlaceTwips(LabRec, 120, 6600, 2160, 255);
    // Hidden until Montrer(false) shows it with the progress bar while the list is written.
    LabRec->hide();
    VokProgressBar1 = new QProgressBar(this);
    VokProgressBar1->setTextVisible(false);
    PlaceTwips(VokProgressBar1, 2340, 6600, 2280, 255);
    VokProgressBar1->hide();

    for (QCheckBox* box : {chkAdd, chkSlash, chkSpe}) {
        connect(box, &QCheckBox::toggled, this, &frmSaveList::UpdatePreview);
    }
    for (QRadioButton* option : optPath) {
        // A pick toggles two buttons, one off and one on; reacting only to the one turned on
        // converts the preview once per pick.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                UpdatePreview();
            }
        });
    }
    connect(txtAdd, &QLineEdit::textChanged, this, &frmSaveList::UpdatePreview);
    connect(txtStart, &QLineEdit::textChanged, this, &frmSaveList::UpdatePreview);
    // With no onOk set, Ok does nothing.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (onOk) {
            onOk();
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmSaveList::Form_Unload);
    // Fills the result label once before any change is made.
    UpdatePreview();
    NameControls();
}

void frmSaveList::NameControls() {
    // Object names let each control be found by name, for example through findChild.
    const std::initializer_list<std::pair<QWidget*, const char*>> names = {
        {labFich, "labFich"},     {optFich[0], "optFich0"}, {optFich[1], "optFich1"},
        {optPath[0], "optPath0"}, {optPath[1], "optPath1"}, {optPath[2], "optPath2"},
        {txtStart, "txtStart"},   {chkAdd, "chkAdd"},       {txtAdd, "txtAdd"},
        {chkSlash, "chkSlash"},   {chkSpe, "chkSpe"},       {cmdOk, "cmdOk"},
        {cmdCancel, "cmdCancel"}, {LabRec, "LabRec"},       {VokProgressBar1, "VokProgressBar1"}};
    for (const auto& [control, name] : names) {
        control->setObjectName(QLatin1String(name));
    }
}

void frmSaveList::Montrer(bool flag) {
    if (!flag) {
        // The inputs are about to be disabled: the window itself takes the
        // keys while the file is written, and Escape and Enter do nothing.
        if (QWidget* focused = focusWidget()) {
            focused->clearFocus();
        }
    }
    // The same twelve inputs are enabled or disabled together; both buttons are among them, so
    // neither Enter nor Escape can click one while writing.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOk, cmdCancel, optFich[0], optFich[1],
                                                      optPath[0], optPath[1], optPath[2], txtStart,
                                                      chkAdd, txtAdd, chkSlash, chkSpe}) {
        w->setEnabled(flag);
    }
    LabRec->setVisible(!flag);
    VokProgressBar1->setVisible(!flag);
    if (flag) {
        cmdOk->setFocus(Qt::OtherFocusReason);
    }
}

ListConversion frmSaveList::Options() const {
    ListConversion options;
    // optPath[1] gives NameOnly, optPath[2] FromStart; optPath[0], or no checked button, gives
    // AsIs.
    options.form = optPath[1]->isChecked()   ? ListPathForm::NameOnly
                   : optPath[2]->isChecked() ? ListPathForm::FromStart
                                             : ListPathForm::AsIs;
    options.start = txtStart->text();
    options.addPrefix = chkAdd->isChecked();
    options.prefix = txtAdd->text();
    options.slashes = chkSlash->isChecked();
    options.special = chkSpe->isChecked();
    return options;
}

QString frmSaveList::Convert(const QString& s) {
    bool corrected = false;
    // Options() is read afresh on each call, so the result follows the controls as they stand.
    const QString converted = ConvertListPath(s, Options(), &corrected);
    if (corrected) {
        txtStart->setText(QStringLiteral("1"));  // shows the preview again, with 1
    }
    return converted;
}

void frmSaveList::UpdatePreview() {
    labPreview[1]->setText(Convert(labPreview[0]->text()));
}

void frmSaveList::ShowFor(const QString& path) {
    // Only a pane still enabled has its focus remembered: a second ShowFor while the pane is
    // disabled keeps the first remembered focus.
    if (m_topPane && m_topPane->isEnabled()) {
        // Disabling the pane moves the focus out of it (into the bottom pane).
        QWidget* focus = m_topPane->window()->focusWidget();
        // A focus outside the top pane is not remembered; Form_Unload then moves no focus.
        m_topFocus = focus && m_topPane->isAncestorOf(focus) ? focus : nullptr;
        m_topPane->setEnabled(false);
    }
    labFich->setText(path);
    show();
    raise();
    activateWindow();
}

void frmSaveList::Form_Unload() {
    hide();
    // With no top pane, unloading only hides the window.
    if (!m_topPane) {
        return;
    }
    m_topPane->setEnabled(true);
    m_topPane->show();
    // The top pane is the active one again. When it was given back earlier
    // (the window closed while the list was written), the focus stays where
    // the user has put it since.
    QWidget* focus = m_topFocus;
    m_topFocus = nullptr;
    // The remembered widget may have been disabled or hidden meanwhile; focus is given only to one
    // that can take it.
    if (focus && focus->isEnabled() && focus->isVisible()) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}

void frmSaveList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // While the list is written Ok is disabled, and a show moves no focus.
    if (cmdOk->isEnabled()) {
        cmdOk->setFocus(Qt::OtherFocusReason);
    }
}

void frmSaveList::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier alone still counts as plain, so the keypad's Enter acts like Return;
    // Ctrl+Enter or Shift+Escape go to the default handling through key 0.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (plain ? event->key() : 0) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The focused button, or Ok from any other control.
            auto* button = qobject_cast<QPushButton*>(focusWidget());
            // For example, Enter in txtStart clicks Ok, and Enter on a focused Annuler clicks
            // Annuler.
            if (!button || !button->isEnabled()) {
                button = cmdOk;
            }
            if (button->isEnabled()) {
                button->click();
            }
            return;
        }
        case Qt::Key_Escape:
            if (cmdCancel->isEnabled()) {
                cmdCancel->click();
            }
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void frmSaveList::closeEvent(QCloseEvent* event) {
    // The window is kept, only hidden. Unlike Escape, the close button unloads even while the list
    // is written, giving the top pane back early.
    event->ignore();
    Form_Unload();
}

}  // namespace tandemo
