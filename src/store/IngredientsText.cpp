#include "store/IngredientsText.h"

#include "base/DebugLog.h"

#include <exception>

using base::DebugLog;

namespace {

// Stored ids are non-negative whole numbers; anything else is written as 0.
QString storedId(const QString& cell)
{
    bool ok = false;
    const qlonglong id = cell.trimmed().toLongLong(&ok);
    return ok && id >= 0 ? QString::number(id) : QStringLiteral("0");
}

QString objectText(const IngredientEntry& row)
{
    return QStringLiteral("{\"id\":") + storedId(row.id) + QStringLiteral(",\"name\":\"") +
           EscapeJSONString(row.name) + QStringLiteral("\",\"quantity\":\"") +
           EscapeJSONString(row.quantity) + QStringLiteral("\",\"unit\":\"") +
           EscapeJSONString(row.unit) + QStringLiteral("\"}");
}

// Cuts the array body at the commas that stand outside every object and string, and hands
// each piece to `take`. True when the body ends outside every object and string, as it began.
template <typename Take> bool cutObjectTexts(QStringView body, Take&& take)
{
    int depth = 0;
    bool inString = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (inString) {
            if (c == u'\\') {
                ++i;
            } else if (c == u'"') {
                inString = false;
            }
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            --depth;
        } else if (c == u',' && depth == 0) {
            take(body.sliced(start, i - start));
            start = i + 1;
        }
    }
    if (start < body.size()) {
        take(body.sliced(start));
    }
    return depth == 0 && !inString;
}

// A piece of nothing but white space beside a comma holds no ingredient.
bool isEmptyPiece(QStringView piece)
{
    return piece.trimmed().isEmpty();
}

// Whether an object text written back at its place reads back as the one piece it was. A blank
// piece beside commas gives no row. One left open (an object or a string, or a brace closed once
// too often) takes the comma after it into itself, so it stands only as the last.
bool readsBackInPlace(QStringView object, bool last)
{
    return !isEmptyPiece(object) && (last || cutObjectTexts(object, [](QStringView) {}));
}

QChar unescaped(QChar c)
{
    switch (c.unicode()) {
    case 'b':
        return QChar(8);
    case 'f':
        return QChar(12);
    case 'n':
        return QChar(10);
    case 'r':
        return QChar(13);
    case 't':
        return QChar(9);
    case '\\':
    case '"':
    case '/':
        return c;
    default:
        return QChar();
    }
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    const char16_t lower = c.unicode() | 0x20;
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// The code unit written as four hexadecimal digits after the "\u" at `at`, or nothing.
std::optional<char16_t> escapedUnit(const QString& text, qsizetype at)
{
    if (at + 6 > text.size() || text.at(at) != u'\\' || text.at(at + 1) != u'u') {
        return std::nullopt;
    }
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text.at(i));
        if (digit < 0) {
            return std::nullopt;
        }
        unit = char16_t(unit * 16 + digit);
    }
    return unit;
}

// Decodes the \uXXXX escape at `at`, a high surrogate together with the low one escaped after
// it, and returns how many characters of the text it took. 0 for one that makes no character
// of its own (a lone surrogate, U+0000, fewer than four digits): it stays as it stands.
qsizetype appendEscapedUnit(const QString& text, qsizetype at, QString& value)
{
    const std::optional<char16_t> unit = escapedUnit(text, at);
    if (!unit || *unit == 0 || QChar::isLowSurrogate(*unit)) {
        return 0;
    }
    if (!QChar::isHighSurrogate(*unit)) {
        value.append(QChar(*unit));
        return 6;
    }
    const std::optional<char16_t> low = escapedUnit(text, at + 6);
    if (!low || !QChar::isLowSurrogate(*low)) {
        return 0;
    }
    value.append(QChar(*unit)).append(QChar(*low));
    return 12;
}

// The string value opening at `open` (a double quote); "" when it never closes.
QString stringValue(const QString& text, qsizetype open)
{
    QString value;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            return value;
        }
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        if (const qsizetype taken = appendEscapedUnit(text, i, value)) {
            i += taken - 1;
            continue;
        }
        if (++i == text.size()) {
            break;
        }
        const QChar decoded = unescaped(text.at(i));
        if (decoded.isNull()) {
            value.append(c).append(text.at(i));
        } else {
            value.append(decoded);
        }
    }
    return {};
}

QString bareValue(const QString& text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text.at(end) != u',' && text.at(end) != u'}') {
        ++end;
    }
    const QString value = text.mid(from, end - from).trimmed();
    return value.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0 ? QString() : value;
}

bool isValueSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

qsizetype skipValueSpace(const QString& text, qsizetype at)
{
    while (at < text.size() && isValueSpace(text.at(at))) {
        ++at;
    }
    return at;
}

// Where the value of `key` begins: just after the colon of the first "key" (any letter case)
// that a colon follows, blanks allowed before it; -1 when there is none.
qsizetype valueStart(const QString& objectText, const QString& key)
{
    const QString quoted = u'"' + key + u'"';
    for (qsizetype found = objectText.indexOf(quoted, 0, Qt::CaseInsensitive); found >= 0;
         found = objectText.indexOf(quoted, found + 1, Qt::CaseInsensitive)) {
        const qsizetype colon = skipValueSpace(objectText, found + quoted.size());
        if (colon < objectText.size() && objectText.at(colon) == u':') {
            return colon + 1;
        }
    }
    return -1;
}

void logWriting(qsizetype rowCount)
{
    DebugLog(QStringLiteral("Creating ingredients JSON for %1 ingredients").arg(rowCount));
}

// How many U+FEFF the text begins with.
qsizetype leadingMarks(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text.at(count) == QChar(0xFEFF)) {
        ++count;
    }
    return count;
}

} // namespace

QString EscapeJSONString(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '"':
            escaped += QStringLiteral("\\\"");
            break;
        case '/':
            escaped += QStringLiteral("\\/");
            break;
        case 8:
            escaped += QStringLiteral("\\b");
            break;
        case 12:
            escaped += QStringLiteral("\\f");
            break;
        case 10:
            escaped += QStringLiteral("\\n");
            break;
        case 13:
            escaped += QStringLiteral("\\r");
            break;
        case 9:
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString CreateIngredientsJSON(const QList<IngredientEntry>& rows,
                              const QList<std::optional<QString>>& storedObjects,
                              const QString& mark)
{
    logWriting(rows.size());
    if (rows.isEmpty()) {
        DebugLog(QStringLiteral("No ingredients to save"));
        return QStringLiteral("[]");
    }
    QStringList objects;
    objects.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const IngredientEntry& row = rows.at(i);
        DebugLog(QStringLiteral("Reading ingredient row ") + QString::number(i) +
                 QStringLiteral(", ID: ") + row.id);
        DebugLog(QStringLiteral("Read ingredient: ") + row.name + QStringLiteral(", ") +
                 row.quantity + u' ' + row.unit);
        const std::optional<QString> stored = storedObjects.value(i);
        const bool kept = stored && readsBackInPlace(*stored, i == rows.size() - 1);
        objects.append(kept ? *stored : objectText(row));
        DebugLog(QStringLiteral("Added JSON object for ingredient: ") + row.name);
    }
    const QString text = mark + u'[' + objects.join(u',') + u']';
    DebugLog(QStringLiteral("Final ingredients JSON: ") + text);
    return text;
}

QString UnchangedIngredientsJSON(const LoadedIngredients& loaded)
{
    logWriting(loaded.reading.rows.size());
    DebugLog(QStringLiteral("Ingredients unchanged since loading: ") + loaded.text);
    return loaded.text;
}

IngredientsReading readIngredientsText(const QString& text)
{
    IngredientsReading reading;
    try {
        QStringView body = QStringView(text).trimmed();
        const qsizetype marks = leadingMarks(body);
        reading.mark = body.first(marks).toString();
        body = body.sliced(marks).trimmed();
        if (body.startsWith(u'[') && body.endsWith(u']')) {
            body = body.sliced(1, body.size() - 2);
        }
        // Counted first, so a long list is not moved again and again as it grows.
        qsizetype objects = 0;
        qsizetype cut = 0;
        cutObjectTexts(body, [&](QStringView piece) {
            objects += !isEmptyPiece(piece);
            cut += piece.size();
        });
        // What the pieces leave of the body are the cutting commas. Without any, the text is
        // one piece at most, and a row even when blank.
        const bool skipEmpty = cut < body.size();
        reading.rows.reserve(skipEmpty ? objects : 1);
        reading.objects.reserve(skipEmpty ? objects : 1);
        cutObjectTexts(body, [&reading, skipEmpty](QStringView piece) {
            if (skipEmpty && isEmptyPiece(piece)) {
                ++reading.emptyPieces;
                return;
            }
            const QString object = piece.toString();
            reading.objects.append(object);
            reading.rows.append({ExtractJSONValue(object, QStringLiteral("id")),
                                 ExtractJSONValue(object, QStringLiteral("name")),
                                 ExtractJSONValue(object, QStringLiteral("quantity")),
                                 ExtractJSONValue(object, QStringLiteral("unit"))});
        });
    } catch (const std::exception& e) {
        reading.error = QString::fromUtf8(e.what());
    }
    return reading;
}

QString ExtractJSONValue(const QString& objectText, const QString& key)
{
    const qsizetype start = valueStart(objectText, key);
    if (start < 0) {
        return {};
    }
    const qsizetype at = skipValueSpace(objectText, start);
    if (at == objectText.size()) {
        return {};
    }
    if (objectText.at(at) == u'"') {
        return stringValue(objectText, at);
    }
    return bareValue(objectText, at);
}
