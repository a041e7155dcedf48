#pragma once
// A window with a file grid for the offscreen tests of the grid view.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QtTest>
#include <memory>
#include <vector>

#include "common/GridModel.h"
#include "panes/GridView.h"

namespace tandemo::test {

constexpr int kWidthsTwips[kGridColumns] = {300, 300, 3240, 5, 1500, 1800, 650};
constexpr QRgb kStateColor = 0xFF0000;
constexpr QRgb kIconColor = 0x0000FF;
constexpr QRgb kArrowColor = 0x00C000;

inline std::vector<GridRow> Entries(int count) {
    std::vector<GridRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GridRow& r = rows[static_cast<size_t>(i)];
        r.text[colName] = QStringLiteral("f%1.txt").arg(i + 1);
        r.text[colSize] = QString::number(i);
        r.statePicture = 2;
        r.iconPicture = 10000 + i + 1;
    }
    return rows;
}

inline QPixmap Solid(QRgb color, int size) {
    QPixmap p(size, size);
    p.fill(QColor::fromRgb(color));
    return p;
}

inline QRgb PixelAt(QWidget* w, QPoint p) {
    return w->grab().toImage().pixel(p) & 0xFFFFFFu;
}

// A window with a grid of `entries` rows and one line edit to take the focus.
struct Fixture {
    explicit Fixture(int entries, int visibleRowsTimesTwo = 21) {
        model = std::make_unique<GridModel>();
        model->SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
        model->SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
        for (int c = 0; c < kGridColumns; ++c) {
            model->SetColWidth(c, kWidthsTwips[c]);
        }
        model->LoadEntries(Entries(entries));
        window = std::make_unique<QWidget>();
        view = new GridView(model.get(), window.get());
        other = new QLineEdit(window.get());
        other->move(0, 400);
        view->setGeometry(0, 0, 640, 300);
        window->resize(700, 440);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Give the viewport room for a whole number of half rows.
        const int chrome = view->height() - view->viewport()->height();
        view->resize(640, chrome + visibleRowsTimesTwo * GridView::kRowHeightPx / 2);
        QCoreApplication::processEvents();
    }
    QPoint CellCenter(int row, int col) const {
        return QPoint(view->columnViewportPosition(col) + view->columnWidth(col) / 2,
                      view->rowViewportPosition(row - 1) + GridView::kRowHeightPx / 2);
    }
    // A point in the cell's right part, away from its text.
    QPoint CellBlank(int row, int col) const {
        return QPoint(view->columnViewportPosition(col) + view->columnWidth(col) - 3,
                      view->rowViewportPosition(row - 1) + GridView::kRowHeightPx - 3);
    }
    std::unique_ptr<GridModel> model;
    std::unique_ptr<QWidget> window;
    GridView* view = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace tandemo::test
