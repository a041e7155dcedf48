/*
 * Builds the read-only, monospaced help window and loads it once from the program folder's RTF
 * help file, converted to HTML.
 */
#include "tools/frmAideSearch.h"

#include <QCloseEvent>
#include <QFont>
#include <QVBoxLayout>

#include "tools/RtfReader.h"
#include "tools/ToolFiles.h"

namespace tandemo {

frmAideSearch::frmAideSearch(const QString& programDir, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Aide sur la recherche"));
    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setReadOnly(true);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::Monospace);
    RichTextBox1->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichTextBox1);
    resize(640, 480);
    Form_Load(programDir);
}

void frmAideSearch::Form_Load(const QString& programDir) {
    QByteArray rtf;
    FileStamp stamp;
    int err = 0;
    QString folder = programDir;
    // A slash is added only when missing: "/opt/app" and "/opt/app/" both give
    // "/opt/app/info_fct.rtf".
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    // A failed read leaves the box empty and shows no error.
    if (ToolFiles().Read(folder + kHelpFileName, rtf, stamp, err)) {
        RichTextBox1->setHtml(RtfToHtml(rtf));
    }
}

void frmAideSearch::closeEvent(QCloseEvent* event) {
    // The widget and its text survive closing, ready for the next show.
    event->ignore();
    hide();
}

}  // namespace tandemo
