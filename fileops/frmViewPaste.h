#pragma once

#include <QListView>
#include <QWidget>

class QAbstractItemModel;

namespace tandemo {

// "Liste des fichiers à copier": the paste list's raw items, head items
// included, following every change of the list (also during a transfer).
// Shown modeless without owner; closing it only hides it, so the list
// survives with the program.
class frmViewPaste : public QWidget {
    Q_OBJECT
public:
    explicit frmViewPaste(QAbstractItemModel* pasteList, QWidget* parent = nullptr);
    ~frmViewPaste() override;

    QListView* lstPaste = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();
};

}  // namespace tandemo
