#pragma once

#include <QAbstractButton>
#include <QColor>

namespace platform {

// A flat push button: rounded, filled, bold caption, thin border, never takes the focus.
// Its click is the program's "Pressed".
class CustomButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Colors {
        QColor fill;
        QColor fillDisabled;
        QColor splitLine;
    };

    CustomButton(const QString& caption, const Colors& colors, QWidget* parent = nullptr);

    const Colors& colors() const { return m_colors; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colors m_colors;
    static constexpr qreal kArcSize = 8.0;
};

} // namespace platform
