#include "app/MDITandemo.h"

#include <QApplication>
#include <QCloseEvent>

#include "app/NoSettings.h"
#include "app/UpdateCheck.h"
#include "common/Twips.h"
#include "fileops/FileOperations.h"
#include "fileops/ShellLinkOpener.h"
#include "fileops/TransferRunner.h"
#include "panes/FilePane.h"
#include "panes/PaneImages.h"
#include "panes/PanePair.h"
#include "tools/FindReplaceTools.h"
#include "tools/PaneCompare.h"
#include "tools/SaveFileDialog.h"
#include "tools/SaveList.h"

namespace tandemo {

MDITandemo::MDITandemo(Services services, QString programDir, QWidget* parent)
    : QWidget(parent),
      m_linkOpener(std::make_unique<ShellLinkOpener>(&services.opener, &services.questions)),
      m_services{services.questions, services.clock,    services.yield,
                 *m_linkOpener,      services.launcher, services.myMsgBox},
      m_programDir(std::move(programDir)) {
    // Nothing the user opens from here on keeps a settings file.
    KeepNoSettings();
    setWindowTitle(Caption());
    resize(TwipsToPx(13344), TwipsToPx(7488));
    setMinimumSize(TwipsToPx(kMinWidthTwips), TwipsToPx(kMinHeightTwips));
    VokMDIAssistant1 = new QWidget(this);
    VokMDIAssistant2 = new QWidget(this);
    m_images = std::make_unique<PaneImages>();
    m_pair = new PanePair(m_services, this);
    m_pair->SetImages(m_images.get());
    connect(m_pair, &PanePair::AllJobsEnded, this, &MDITandemo::CloseIfPending);
}

void MDITandemo::CloseIfPending() {
    if (m_closePending) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

MDITandemo::~MDITandemo() = default;

QString MDITandemo::Caption() {
    return QStringLiteral("Tandemo - v%1.%2.%3")
        .arg(TANDEMO_VERSION_MAJOR)
        .arg(TANDEMO_VERSION_MINOR)
        .arg(TANDEMO_VERSION_PATCH);
}

void MDITandemo::Form_Load() {
    m_top = new FilePane(kTopPane, *m_pair, VokMDIAssistant1);
    m_bottom = new FilePane(kBottomPane, *m_pair, VokMDIAssistant2);
    m_pair->SetPanes(m_top, m_bottom);
    // The file operations and the tools attach themselves to the panes.
    m_fileOps = &AttachFileOperations(*m_pair);
    connect(&m_fileOps->Transfers(), &TransferRunner::Ended, this, &MDITandemo::CloseIfPending);
    // The compare tools and the list saving of the top pane.
    new PaneCompare(*m_top);
    m_saveDialog = std::make_unique<SaveFileDialog>();
    new SaveList(*m_top, *m_saveDialog);
    m_textTools = new FindReplaceTools(*m_pair, m_programDir);
    m_top->Form_Load();
    m_top->show();
    m_bottom->Form_Load();
    m_bottom->show();
    LayoutContainers();
    CheckForUpdate();
}

void MDITandemo::CheckForUpdate() {
    UpdateCheck(m_programDir, m_services.clock, m_services.launcher).CheckForUpdate();
}

void MDITandemo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The minimum size is only a hint to the window manager, which may ignore
    // it: a window made smaller all the same goes back to the minimum.
    const QSize minimum(TwipsToPx(kMinWidthTwips), TwipsToPx(kMinHeightTwips));
    if (width() < minimum.width() || height() < minimum.height()) {
        resize(size().expandedTo(minimum));
    }
    LayoutContainers();
}

void MDITandemo::LayoutContainers() {
    // The outer height counts the window frame, as the proportions were set for it.
    const int frameExtra = std::max(0, frameGeometry().height() - height());
    const int outerTwips = PxToTwips(height() + frameExtra);
    const int topHeight = TwipsToPx(static_cast<int>(0.65 * outerTwips) - 500);
    const int bottomHeight = TwipsToPx(static_cast<int>(0.35 * outerTwips));
    if (topHeight < 0 || bottomHeight < 0) {
        return;
    }
    VokMDIAssistant1->setGeometry(0, 0, width(), topHeight);
    VokMDIAssistant2->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    if (m_top)
        m_top->setGeometry(0, 0, width(), topHeight);
    if (m_bottom)
        m_bottom->setGeometry(0, 0, width(), bottomHeight);
}

void MDITandemo::closeEvent(QCloseEvent* event) {
    if (m_fileOps && m_fileOps->Transfers().Running()) {
        // A transfer (or its question) runs below us: cancel it, and close
        // when it has returned; the copy in progress leaves no partial file.
        m_closePending = true;
        m_fileOps->Transfers().CancelForClose();
        event->ignore();
        return;
    }
    if (m_pair->JobsRunning() > 0) {
        // A job runs inside a handler below us: ask it to stop, and close when
        // it has returned, so that nothing is left half done.
        m_closePending = true;
        m_pair->RequestStop();
        event->ignore();
        return;
    }
    if (m_top)
        m_top->Form_Unload();
    if (m_bottom)
        m_bottom->Form_Unload();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
    event->accept();
    QCoreApplication::quit();
}

}  // namespace tandemo
