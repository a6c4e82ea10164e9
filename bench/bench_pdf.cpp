// Times the PDF of a large recipe (200 ingredients, 20,000 characters of instructions), then
// the time per character of instructions made of ordinary words against instructions that are
// one word without blanks (a pasted link or data text), from 25,000 to 400,000 characters.
// Breaking the one word must cost no more than twice the ordinary words.
#include "base/DebugLog.h"
#include "output/RecipePrintRecord.h"
#include "report/RecipePdf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Milliseconds to write the record's PDF; the size of the PDF goes to bytes.
double writeMs(const RecipePrintRecord& record, qint64* bytes = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeRecipePdf(buffer, record, record.Name, [] { return QStringLiteral("now"); });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (bytes) {
        *bytes = buffer.size();
    }
    return ms;
}

RecipePrintRecord largeRecipe()
{
    RecipePrintRecord record;
    record.Name = QStringLiteral("Benchmark stew");
    record.Description = QStringLiteral("A recipe as large as users write them.");
    QStringList ingredients;
    for (int i = 0; i < 200; ++i) {
        ingredients << QStringLiteral(
                           R"({"id":%1,"name":"Ingredient %1","quantity":"2","unit":"g"})")
                           .arg(i);
    }
    record.Ingredients = QLatin1Char('[') + ingredients.join(',') + QLatin1Char(']');
    while (record.Instructions.size() < 20000) {
        record.Instructions += QStringLiteral("Stir the pot and simmer gently. ");
    }
    record.Instructions.truncate(20000);
    return record;
}

QString ordinaryWords(qsizetype length)
{
    QString text;
    text.reserve(length + 40);
    while (text.size() < length) {
        text += QStringLiteral("Stir the pot and simmer gently. ");
    }
    text.truncate(length);
    return text;
}

// Characters of a link's query or of base64 data: glyphs of varied widths, no blank.
QString oneWord(qsizetype length)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/=&%-._");
    QRandomGenerator random(42);
    QString text(length, Qt::Uninitialized);
    for (QChar& c : text) {
        c = alphabet[random.bounded(int(alphabet.size()))];
    }
    return text;
}

// Microseconds per character of instructions holding that text.
double usPerCharacter(const QString& instructions)
{
    RecipePrintRecord record;
    record.Name = QStringLiteral("Benchmark");
    record.Instructions = instructions;
    return writeMs(record) * 1000.0 / double(instructions.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The ingredient reader logs every line; keep the output to the timing.
    base::setDebugLogSink([](const QString&) {});

    qint64 bytes = 0;
    const double ms = writeMs(largeRecipe(), &bytes);
    std::printf("PDF of 200 ingredients and 20,000 characters: %.0f ms, %lld bytes (target < 150 "
                "ms)\n",
                ms, static_cast<long long>(bytes));

    std::printf("Instructions     ordinary words    one long word    ratio (target <= 2 at "
                "400,000)\n");
    for (const qsizetype length : {25000, 100000, 200000, 400000}) {
        const double ordinary = usPerCharacter(ordinaryWords(length));
        const double word = usPerCharacter(oneWord(length));
        std::printf("%7lld chars  %8.2f us/char  %8.2f us/char  %6.2f\n",
                    static_cast<long long>(length), ordinary, word, word / ordinary);
    }
    return 0;
}
