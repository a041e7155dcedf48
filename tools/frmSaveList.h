#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <functional>

#include "tools/ListConversion.h"

namespace tandemo {

// The options window of the list saving, "Options d'enregistrement": which
// rows are written, the path form, the conversions for a web address, a live
// preview on a sample path, and Ok / Annuler. It is made once and never
// destroyed: closing it only hides it and gives the top pane back. The options
// keep their values from one display to the next. Ok is first in the tab
// order and has the focus when the window shows.
class frmSaveList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 8088;
    static constexpr int kHeightTwips = 7188;
    static inline const QString kSamplePath =
        QStringLiteral("C:\\Documents and Settings\\moi\\Forêt d'été.doc");

    // `topPane` is disabled while the window shows and enabled again when it
    // hides. The window has no owner.
    explicit frmSaveList(QWidget* topPane);

    // Shows the window for the file `path`; the top pane is disabled
    // meanwhile, and the control of it that had the focus is remembered.
    void ShowFor(const QString& path);
    // Hides the window and gives the top pane back: the control that had
    // the focus when the top pane was disabled has it again.
    void Form_Unload();
    // True: ready for input. False: the file is being written (inputs and
    // buttons disabled, the saving label and bar shown).
    void Montrer(bool flag);
    // `s` converted with the current options. A starting position that is no
    // number, or below 1, is shown as "1" (an empty box stays empty).
    QString Convert(const QString& s);
    // The current options, for a whole list.
    ListConversion Options() const;
    // Whether only the checked rows are written.
    bool CheckedOnly() const { return optFich[1]->isChecked(); }

    // Ok runs this (the top pane's writing of the list).
    std::function<void()> onOk;

    QLabel* labFich = nullptr;
    QGroupBox* frameLines = nullptr;  // "Lignes à enregistrer"
    std::array<QRadioButton*, 2> optFich{};
    QGroupBox* framePath = nullptr;  // "Chemin"
    std::array<QRadioButton*, 3> optPath{};
    QLineEdit* txtStart = nullptr;
    QGroupBox* frameUrl = nullptr;  // "Transformer en URL"
    QCheckBox* chkAdd = nullptr;
    QLineEdit* txtAdd = nullptr;
    QCheckBox* chkSlash = nullptr;
    QCheckBox* chkSpe = nullptr;
    QGroupBox* framePreview = nullptr;  // "Apercu"
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLabel*, 2> labPreview{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* LabRec = nullptr;
    QProgressBar* VokProgressBar1 = nullptr;

protected:
    // The close button: the window hides, never closes.
    void closeEvent(QCloseEvent* event) override;
    // Ok takes the focus at every display.
    void showEvent(QShowEvent* event) override;
    // Enter presses the focused button, or Ok from any other control; Escape
    // is Annuler. Neither acts while the file is written.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NameControls();
    void UpdatePreview();

    QWidget* m_topPane;
    QPointer<QWidget> m_topFocus;  // the top pane's focused control when it was disabled
};

}  // namespace tandemo
