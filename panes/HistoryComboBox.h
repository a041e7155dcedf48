#pragma once

#include <QComboBox>

namespace tandemo {

// The navigation history list `cmbHisto` of a pane: a list that is picked
// from, never typed into. Its field and its opened list show the list's
// background colour (the palette's Base), as a combo box that is typed into
// does; the style would paint a list that is only picked from in the colours
// of a button and of a menu.
class HistoryComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace tandemo
