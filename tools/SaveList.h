#pragma once

#include <QObject>
#include <memory>

namespace tandemo {

class FilePane;
class ISaveFileDialog;
class frmSaveList;

// "Enregistrer la liste (.txt)" of the top pane's grid menu: asks where to
// save (and before replacing any existing file), shows the options window,
// and writes the top pane's list, all rows or the checked ones, one converted
// path and CR LF a line; then offers to open the file.
class SaveList : public QObject {
    Q_OBJECT
public:
    SaveList(FilePane& top, ISaveFileDialog& dialog);
    ~SaveList() override;

    void menuSaveList_Click();
    // The options window's Ok: writes the file named in its label (nothing
    // while a job or a transfer runs).
    void EnregistrerListeFile();

    // The options window; nullptr until its first display.
    frmSaveList* Window() const { return m_window.get(); }

private:
    bool MayStart() const;
    // Asks for the file until it is new or may be replaced; empty on cancel.
    QString AskFile();

    FilePane& m_top;
    ISaveFileDialog& m_dialog;
    std::unique_ptr<frmSaveList> m_window;
};

}  // namespace tandemo
