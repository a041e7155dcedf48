#pragma once

#include <QWidget>
#include <memory>

#include "common/Services.h"

namespace tandemo {

class FileOperations;
class FilePane;
class FindReplaceTools;
class PaneImages;
class PanePair;
class SaveFileDialog;
class ShellLinkOpener;

// The main window: the top pane in the upper container, the bottom pane in the
// lower one, in fixed proportions above a minimum size. Closing it while a job
// runs asks the job to stop and closes once the job has returned.
class MDITandemo : public QWidget {
    Q_OBJECT
public:
    // `programDir` holds the date file of the update check and the updater.
    MDITandemo(Services services, QString programDir, QWidget* parent = nullptr);
    ~MDITandemo() override;

    static QString Caption();
    static constexpr int kMinWidthTwips = 7500;
    static constexpr int kMinHeightTwips = 6500;

    // Start-up: shows both panes in their containers, then the update check.
    void Form_Load();

    FilePane* frmTop() const { return m_top; }
    FilePane* frmBottom2() const { return m_bottom; }
    PanePair& Pair() const { return *m_pair; }
    FileOperations* FileOps() const { return m_fileOps; }
    FindReplaceTools* TextTools() const { return m_textTools; }
    QWidget* VokMDIAssistant1 = nullptr;
    QWidget* VokMDIAssistant2 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayoutContainers();
    // Closes the window when a close waited for a job or a transfer to end.
    void CloseIfPending();
    void CheckForUpdate();

    // The desktop's opener, through which a shortcut opens its target.
    std::unique_ptr<ShellLinkOpener> m_linkOpener;
    Services m_services;  // with the opener above
    QString m_programDir;
    std::unique_ptr<PaneImages> m_images;
    std::unique_ptr<SaveFileDialog> m_saveDialog;  // the list saving's file dialog
    PanePair* m_pair = nullptr;
    FilePane* m_top = nullptr;
    FilePane* m_bottom = nullptr;
    FileOperations* m_fileOps = nullptr;
    FindReplaceTools* m_textTools = nullptr;
    bool m_closePending = false;
};

}  // namespace tandemo
