#pragma once

#include <QHeaderView>

#include "panes/GridDelegate.h"

namespace tandemo {

class GridModel;

// The file grid's header row (grid row 0): texts, pictures (sort arrows) and
// the header colour come from the GridModel, so that the pane can switch the
// colour when its grid gets or loses the focus.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    GridHeaderView(GridModel* model, int heightPx, QWidget* parent = nullptr);

    void SetPictureLookup(GridPictureLookup lookup) { m_lookup = std::move(lookup); }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    GridModel* m_model;
    int m_heightPx;
    GridPictureLookup m_lookup;
};

}  // namespace tandemo
