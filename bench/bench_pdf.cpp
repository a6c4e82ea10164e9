// Times the PDF of a large recipe: 200 ingredients, 20,000 characters of instructions.
#include "base/DebugLog.h"
#include "output/RecipePrintRecord.h"
#include "report/RecipePdf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The ingredient reader logs every line; keep the output to the timing.
    base::setDebugLogSink([](const QString&) {});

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

    QElapsedTimer timer;
    timer.start();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeRecipePdf(buffer, record, record.Name, [] { return QStringLiteral("now"); });
    const qint64 ms = timer.elapsed();
    std::printf(
        "PDF of 200 ingredients and 20,000 characters: %lld ms, %lld bytes (target < 150 ms)\n",
        static_cast<long long>(ms), static_cast<long long>(buffer.size()));
    return 0;
}
