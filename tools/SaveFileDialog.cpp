#include "tools/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tandemo {

QString SaveFileDialog::GetSaveFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title);
    // Qt's own dialog, so that its texts are ours whatever the desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The caller asks before replacing a file (also a hidden one).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Enregistrer dans :"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Enregistrer"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    if (m_lastChoice.isEmpty()) {
        dialog.setDirectory(QDir::homePath());
    } else {
        const QFileInfo last(m_lastChoice);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    m_lastChoice = dialog.selectedFiles().first();
    return m_lastChoice;
}

}  // namespace tandemo
