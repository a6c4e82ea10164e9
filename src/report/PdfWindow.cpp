/*
 * A viewer window for a PDF the program has written. The constructor lays out a 693 by 410
 * anchored area, fills it with a multi-page view that fits pages to its width, and centres the
 * window over the main window. LoadPDF then maximises the window and loads the file into the
 * document that the view shows.
 */
#include "report/PdfWindow.h"

#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/WindowPlacement.h"

#include <QPdfDocument>
#include <QPdfView>

using platform::AnchoredLayout;

PdfWindow::PdfWindow()
{
    setObjectName(QStringLiteral("PdfWindow"));
    Layout();
    CreateControls0();
    platform::placeWindow(this, 1);
}

void PdfWindow::Layout()
{
    setWindowTitle(QStringLiteral("Pantrelle - PDF"));
    new AnchoredLayout(this, {693, 410}, {64, 64}, {32000, 32000});
}

void PdfWindow::CreateControls0()
{
    m_document = new QPdfDocument(this);
    WinPreviewControl1 = new QPdfView(this);
    WinPreviewControl1->setObjectName(QStringLiteral("WinPreviewControl1"));
    WinPreviewControl1->setPageMode(QPdfView::PageMode::MultiPage);
    WinPreviewControl1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    WinPreviewControl1->setDocument(m_document);
    static_cast<AnchoredLayout*>(layout())->addWidget(WinPreviewControl1, {0, 0, 693, 410},
                                                      AnchoredLayout::Left | AnchoredLayout::Top |
                                                          AnchoredLayout::Right |
                                                          AnchoredLayout::Bottom);
}

void PdfWindow::LoadPDF(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    // Clears the minimised flag and sets maximised, keeping any other state flags as they were.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // A file the viewer cannot read leaves it empty; nothing is reported.
    m_document->load(path);
}
