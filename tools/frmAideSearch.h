#pragma once

#include <QString>
#include <QTextEdit>
#include <QWidget>

namespace tandemo {

// The help window on the search syntax: the program's "info_fct.rtf", read
// once when the window is made. Closing it only hides it.
class frmAideSearch : public QWidget {
    Q_OBJECT
public:
    // `programDir` holds "info_fct.rtf".
    explicit frmAideSearch(const QString& programDir, QWidget* parent = nullptr);

    static inline const QString kHelpFileName = QStringLiteral("info_fct.rtf");

    QTextEdit* RichTextBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Fills the text box from the file; a missing or unreadable file leaves
    // it empty.
    void Form_Load(const QString& programDir);
};

}  // namespace tandemo
