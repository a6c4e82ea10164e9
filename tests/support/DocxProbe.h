#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <variant>

// What a reader of a .docx sees: the package is unzipped and its WordprocessingML parsed.
struct DocxRun {
    QString text; // tabs and breaks read as "\t" and "\n"
    bool bold = false;
    bool italic = false;
    int halfPoints = 0; // w:sz, 0 when not set
};

struct DocxParagraph {
    QList<DocxRun> runs;
    QString alignment; // w:jc
    int shapes = 0;
    QString text() const;
};

struct DocxTable {
    int gridColumns = 0;
    QList<QList<QList<DocxParagraph>>> rows; // row -> cell -> paragraphs
};

using DocxBlock = std::variant<DocxParagraph, DocxTable>;

struct DocxProbe {
    // Empty error: the package and its parts were read and are well-formed XML.
    static DocxProbe read(const QString& path);

    QString error;
    QStringList entries;
    QMap<QString, QByteArray> parts;
    QList<DocxBlock> body;
    QList<DocxBlock> footer;
    QMap<QString, QString> coreProperties; // by local name: creator, subject, ...

    // The texts of the body's paragraphs in order; a table reads as "<table>".
    QStringList bodyTexts() const;
    QList<DocxParagraph> bodyParagraphs() const;
    QList<DocxTable> tables() const;
};
