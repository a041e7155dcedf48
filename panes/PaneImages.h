#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <array>

namespace tandemo {

// Every picture the two panes show, drawn once at start-up: the state pictures
// of the grid, the busy animation, the history button, the drag icons, the
// header arrows and the path bar buttons. The top pane owns the one instance;
// both panes read from it. Nothing is read from disk.
//
// Pictures are numbered from 1 within their list. Needs a running
// QGuiApplication.
class PaneImages {
public:
    enum ImageList {
        imgListFileAttr,  // 65 state pictures, 17 x 17
        ImgListSearch,    // 16 frames of the busy animation, 65 x 41
        imgListHisto,     // 1 history closed, 2 history open, 17 x 22
        imgListDrag,      // 1 no target, 2 one row, 3 several, 4 and 5 the same with Ctrl
        ImgListTri,       // 3 arrow up, 4 arrow down (13 x 13), 5 blank (1 x 1); 1, 2 blank
    };
    static constexpr int kListCount = 5;

    // Pictures of the path bar and tools buttons.
    enum ButtonPicture {
        cmdParent,      // folder with an arrow up
        cmdPrev,        // arrow to the left
        cmdNext,        // arrow to the right
        cmdHisto,       // the history button's design picture: history closed
        CmdAideSearch,  // "?"
    };
    static constexpr int kButtonCount = 5;

    PaneImages();
    PaneImages(const PaneImages&) = delete;
    PaneImages& operator=(const PaneImages&) = delete;

    // Number of pictures in a list; 0 for an unknown list.
    int Count(ImageList list) const;
    // Size of the list's pictures (the blank picture 5 of ImgListTri is 1 x 1).
    static QSize ListPictureSize(ImageList list);
    // Picture `number` (1-based) of a list; a null pixmap out of range.
    QPixmap Picture(ImageList list, int number) const;
    // The picture of a button; a null pixmap for an unknown button.
    QPixmap Button(ButtonPicture button) const;

private:
    std::array<QList<QPixmap>, kListCount> m_lists;
    std::array<QPixmap, kButtonCount> m_buttons;
};

// Draws the 7 x 7 shortcut arrow into the bottom-left corner of an icon
// picture: entry k of the overlay colours at x = k / 7, y = 10 + k % 7. Pixels
// that fall outside the picture (row 16 of a 16 x 16 icon) are skipped. The
// overlay colours are built on first use if start-up has not built them yet.
void DrawShortcutOverlay(QImage& image);
void DrawShortcutOverlay(QPixmap& pixmap);

}  // namespace tandemo
