#include "tools/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

#include "tools/FileDialogColumns.h"
#include "tools/SuffixFileDialog.h"

namespace tandemo {

namespace {

// Qt gives the size and date columns the room of its English samples ("128.88
// GB", "10/29/81 02:02PM"): the French texts and headers get theirs, and the
// dialog widens by what the columns took.
void FitFrenchColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) {
        return;
    }
    const QLocale locale;
    const QString samples[] = {
        QString(),
        locale.formattedDataSize(1023),  // the longest size: "1 023 octets"
        QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
        locale.toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59)), QLocale::ShortFormat)};
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const QFontMetrics headerMetrics(header->font());
    // Room for the margins (and the header's sort arrow).
    const int padding = 3 * metrics.horizontalAdvance(QLatin1Char('0'));
    int added = 0;
    for (int column = 1; column < 4 && column < header->count(); ++column) {
        const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
        const int wanted = std::max(metrics.horizontalAdvance(samples[column]),
                                    headerMetrics.horizontalAdvance(title)) +
                           padding;
        added += std::max(0, wanted - header->sectionSize(column));
        header->resizeSection(column, std::max(wanted, header->sectionSize(column)));
    }
    dialog.resize(dialog.width() + added, dialog.height());
}

}  // namespace

QString SaveFileDialog::GetSaveFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& defaultSuffix) {
    // It opens where the previous choice was, or in the home folder; never
    // where an earlier dialog of the run was left (a folder of /proc, say).
    const QFileInfo last(m_lastChoice);
    const QString start = m_lastChoice.isEmpty() ? QDir::homePath() : last.absolutePath();
    // The suffix goes to a typed name in the dialog's own folder, wherever
    // the program was started.
    SuffixFileDialog dialog(parent, title, start, defaultSuffix);
    // Qt's own dialog, so that its texts are ours whatever the desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Types told from names alone, sizes and dates in French.
    dialog.setIconProvider(&m_icons);
    dialog.setProxyModel(new FileDialogColumns(&dialog));
    // The caller asks before replacing a file (also a hidden one).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Enregistrer dans :"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Enregistrer"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    if (!m_lastChoice.isEmpty()) {
        dialog.selectFile(last.fileName());
    }
    FitFrenchColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    m_lastChoice = dialog.selectedFiles().first();
    return m_lastChoice;
}

}  // namespace tandemo
