#pragma once

#include <QLayout>
#include <QRect>
#include <vector>

namespace platform {

// Places each widget at its design rectangle and keeps its distance to the edges it is
// locked to when the content area changes size. Sizes are the window content's.
class AnchoredLayout : public QLayout {
    Q_OBJECT
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    AnchoredLayout(QWidget* content, QSize designSize, QSize minimum, QSize maximum);
    ~AnchoredLayout() override;

    void addWidget(QWidget* widget, const QRect& designRect, Edges locks);
    // Where a widget goes for a content area of the given size.
    QRect placement(const QRect& designRect, Edges locks, const QSize& area) const;

    QSize designSize() const { return m_designSize; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override { return m_designSize; }
    QSize minimumSize() const override { return m_minimum; }
    QSize maximumSize() const override { return m_maximum; }
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        QRect designRect;
        Edges locks;
    };
    std::vector<Entry> m_items;
    QSize m_designSize;
    QSize m_minimum;
    QSize m_maximum;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchoredLayout::Edges)

} // namespace platform
