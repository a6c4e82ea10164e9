#pragma once

#include "platform/widgets/ProgramWindow.h"

#include <QWidget>

class QPdfDocument;
class QPdfView;

// Shows a PDF the program has just written. Files it cannot show leave it empty, silently.
class PdfWindow : public platform::ProgramWindow<PdfWindow, QWidget> {
    Q_OBJECT
public:
    PdfWindow();

    // Maximises the window and shows the file; an empty path does nothing.
    void LoadPDF(const QString& path);

    QPdfView* WinPreviewControl1 = nullptr;
    QPdfDocument* document() const { return m_document; }

private:
    void Layout();
    void CreateControls0();

    QPdfDocument* m_document = nullptr;
};
