#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

namespace tandemo {

// "Tandemo - Infos": shows the error list of the last find or replace.
// Closing it destroys it; the next list makes a new one.
class frmInfos : public QWidget {
    Q_OBJECT
public:
    explicit frmInfos(QWidget* parent = nullptr);

    // Replaces the whole text (lines ending with CR LF).
    void SetText(const QString& text);
    const QString& Text() const { return m_text; }

    QPlainTextEdit* RtbInfos = nullptr;

private:
    QString m_text;
};

}  // namespace tandemo
