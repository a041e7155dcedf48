#pragma once

#include <QObject>

namespace tandemo {

class FilePane;

// The compare tools of the top pane's tools frame: "Comparer" marks the files
// whose names are in both panes, "Doublons" the duplicate names of the top
// pane. Both run on the user-interface thread with both panes busy; the
// bottom pane's Stop button ends them.
class PaneCompare : public QObject {
    Q_OBJECT
public:
    // `top` is the top pane, whose tools frame holds the buttons and options.
    explicit PaneCompare(FilePane& top);

    // "Comparer": warns first when both path boxes hold the same text.
    void cmdCmp_Click();
    // "Doublons": the top list alone, without a question.
    void cmdDouble_Click();

private:
    void CompareLists(bool duplicates);
    // Neither tool starts while another job or a transfer runs.
    bool MayStart() const;

    FilePane& m_top;
};

}  // namespace tandemo
