#pragma once

#include <QHeaderView>

namespace platform {

// The list heading: bold text on a light grey fill, whatever the column.
class ListHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit ListHeaderView(QWidget* parent = nullptr);

    static QColor fillColor() { return {224, 224, 224}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace platform
