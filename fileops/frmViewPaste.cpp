#include "fileops/frmViewPaste.h"

#include <QCloseEvent>

#include "common/Twips.h"

namespace tandemo {

frmViewPaste::frmViewPaste(QAbstractItemModel* pasteList, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Liste des fichiers à copier"));
    lstPaste = new QListView(this);
    lstPaste->setObjectName(QStringLiteral("lstPaste"));
    lstPaste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPaste->setUniformItemSizes(true);  // the list may hold many thousand paths
    lstPaste->setModel(pasteList);
    resize(TwipsToPx(6000), TwipsToPx(4500));
    Form_Resize();
}

frmViewPaste::~frmViewPaste() = default;

void frmViewPaste::Form_Resize() {
    // A window too small for the list leaves it as it was.
    PlaceTwips(lstPaste, 120, 120, PxToTwips(width()) - 400, PxToTwips(height()) - 600);
}

void frmViewPaste::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmViewPaste::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

}  // namespace tandemo
