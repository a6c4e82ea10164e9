#pragma once

#include <QClipboard>
#include <QObject>

class QAbstractScrollArea;

namespace platform {

// Qt 6.4's text areas crash when they paste from a clipboard that holds no data, as X11's
// does after a start while no program owns it. The guard lets a paste into a text area
// through only when the clipboard holds text: Ctrl+V and the other paste keys, a middle
// click, and the Edit menu's Paste.
class PasteGuard : public QObject {
    Q_OBJECT
public:
    // Guards the area's paste keys and middle clicks for as long as the area lives.
    static void install(QAbstractScrollArea* area);
    // Whether that clipboard holds text to paste.
    static bool canPaste(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PasteGuard(QAbstractScrollArea* area);

    QAbstractScrollArea* m_area;
};

} // namespace platform
