#include "tools/SuffixFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace tandemo {

SuffixFileDialog::SuffixFileDialog(QWidget* parent, const QString& caption,
                                   const QString& directory, QString suffix)
    : QFileDialog(parent, caption, directory), m_suffix(std::move(suffix)) {}

QString SuffixFileDialog::TypedPath(const QString& typed) const {
    if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"))) {
        return QDir::homePath() + typed.mid(1);
    }
    if (QDir::isAbsolutePath(typed)) {
        return typed;
    }
    return directory().absolutePath() + QLatin1Char('/') + typed;
}

void SuffixFileDialog::accept() {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text() : QString();
    // Several quoted names, or none: Qt's dialog handles them as it does.
    if (m_suffix.isEmpty() || typed.isEmpty() || typed.contains(QLatin1Char('"'))) {
        QFileDialog::accept();
        return;
    }
    const QFileInfo info(TypedPath(typed));
    // A folder is opened by Qt's dialog; a name with a dot keeps its own
    // extension, as with Qt's default suffix.
    if (!info.isDir() && !info.fileName().isEmpty() &&
        !info.fileName().contains(QLatin1Char('.'))) {
        edit->setText(typed + QLatin1Char('.') + m_suffix);
    }
    QFileDialog::accept();
}

}  // namespace tandemo
