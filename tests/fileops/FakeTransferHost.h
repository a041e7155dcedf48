#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "fileops/TransferHost.h"

namespace tandemo::test {

// Records what the transfer engine asks of the windows and panes.
class FakeTransferHost final : public ITransferHost {
public:
    void ShowProgress() override {
        ++shown;
        visible = true;
    }
    void HideProgress() override {
        ++hidden;
        visible = false;
    }
    void SetFileLabel(const QString& text) override { labels << text; }
    void SetFileBar(int percent, bool visible) override { fileBar.push_back({percent, visible}); }
    bool CopyFullPath() const override { return copyFullPath; }
    void PasteDisabled() override { ++pasteDisabled; }
    // at() throws for any pane index other than 0 or 1.
    QString PaneFolder(int pane) const override { return paneFolders.at(pane); }
    void RelistPane(int pane) override { relisted.push_back(pane); }
    bool StopRequested() const override {
        // Runs before stop is read, so a test can set stop at a chosen check through the hook.
        if (onStopCheck) {
            onStopCheck();
        }
        return stop;
    }
    // Only the engine clears the flag; a test sets it again through stop or onStopCheck.
    void ClearStopRequest() override { stop = false; }

    struct Bar {
        int percent;
        bool visible;
    };
    int shown = 0;
    int hidden = 0;
    bool visible = false;
    QStringList labels;
    // One entry per SetFileBar call, in call order, so the whole sequence of updates can be
    // checked.
    std::vector<Bar> fileBar;
    bool copyFullPath = true;
    int pasteDisabled = 0;
    std::array<QString, 2> paneFolders{QStringLiteral("/nowhere-top"),
                                       QStringLiteral("/nowhere-bottom")};
    // Pane indexes in call order, with duplicates kept.
    std::vector<int> relisted;
    mutable bool stop = false;
    std::function<void()> onStopCheck;
};

}  // namespace tandemo::test
