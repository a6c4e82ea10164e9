/*
 * Writes ingredient rows as a JSON array text of objects with id, name, quantity and unit, and
 * reads such a text back with a small hand-written scanner instead of a JSON library. On the
 * writing side each row becomes one object: its id is normalised to a whole number and its three
 * strings are escaped. On the reading side the outer brackets are stripped and the body is cut
 * into object texts at top-level commas. Each raw object text is kept next to the row read from
 * it, and each value is found by key, either as a quoted string with its escapes undone or as a
 * bare token. Any std::exception thrown while reading ends up in the reading's error text instead
 * of reaching the caller.
 */
#include "editor/IngredientsText.h"

#include "platform/DebugLog.h"

#include <exception>

using platform::DebugLog;

namespace {

// Stored ids are non-negative whole numbers; anything else is written as 0.
QString storedId(const QString& cell)
{
    // The cell is trimmed before parsing, so " 12 " gives "12", "007" gives "7", and "-3", "abc"
    // and "" all give "0".
    bool ok = false;
    const qlonglong id = cell.trimmed().toLongLong(&ok);
    return ok && id >= 0 ? QString::number(id) : QStringLiteral("0");
}

QString objectText(const IngredientEntry& row)
{
    // The id goes out bare, as a number, and the three strings go out quoted and escaped, so a
    // name such as 2" pipe is written as 2\" pipe and cannot close its string early.
    return QStringLiteral("{\"id\":") + storedId(row.id) + QStringLiteral(",\"name\":\"") +
           EscapeJSONString(row.name) + QStringLiteral("\",\"quantity\":\"") +
           EscapeJSONString(row.quantity) + QStringLiteral("\",\"unit\":\"") +
           EscapeJSONString(row.unit) + QStringLiteral("\"}");
}

// Cuts the array body at the commas that stand outside every object and string.
QStringList objectTexts(const QString& body)
{
    // Braces raise and lower the depth only outside strings, so commas inside an object or inside
    // a string value never cut: {"n":"a,b"},{"n":"c"} gives two pieces. The pieces keep their
    // surrounding whitespace.
    QStringList pieces;
    int depth = 0;
    bool inString = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            --depth;
        } else if (c == u',' && depth == 0) {
            pieces.append(body.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is added only when text follows the last cut, so an empty body gives no
    // pieces and a body ending in a comma gives no empty last piece.
    if (start < body.size())
        pieces.append(body.mid(start));
    return pieces;
}

// Maps the letter after a backslash to the character that JSON's escape stands for. Any other
// letter, u included, gives a null QChar, and stringValue then keeps the backslash and that letter
// as they stand.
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

// The string value opening at `open` (a double quote); "" when it never closes.
QString stringValue(const QString& text, qsizetype open)
{
    QString value;
    // Example: from the opening quote of "a\"b" the loop gathers a, then the escaped quote, then
    // b, and returns a"b when it meets the closing quote.
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            return value;
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        // A backslash as the very last character leaves the string unclosed, so the function
        // returns "".
        if (++i == text.size())
            break;
        const QChar decoded = unescaped(text.at(i));
        if (decoded.isNull())
            value.append(c).append(text.at(i));
        else
            value.append(decoded);
    }
    // An unclosed string gives "" and drops whatever was gathered so far.
    return {};
}

// Reads an unquoted value up to the next comma or closing brace, trimmed. For example, 12 } gives
// "12". The word null, in any letter case, gives a null QString.
QString bareValue(const QString& text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text.at(end) != u',' && text.at(end) != u'}')
        ++end;
    const QString value = text.mid(from, end - from).trimmed();
    return value.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0 ? QString() : value;
}

bool isValueSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

// Escapes the backslash, the double quote, the slash and five control characters. Every other
// character, including other control characters, passes through unchanged. These are the same
// eight escapes that stringValue undoes when reading.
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

// Example: one row with id "5", name Salt, quantity "1" and unit tsp gives
// [{"id":5,"name":"Salt","quantity":"1","unit":"tsp"}]. The objects are joined with bare commas
// and no spaces. No rows give [].
QString CreateIngredientsJSON(const QList<IngredientEntry>& rows)
{
    DebugLog(QStringLiteral("Creating ingredients JSON for %1 ingredients").arg(rows.size()));
    if (rows.isEmpty()) {
        DebugLog(QStringLiteral("No ingredients to save"));
        return QStringLiteral("[]");
    }
    QStringList objects;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const IngredientEntry& row = rows.at(i);
        DebugLog(QStringLiteral("Reading ingredient row ") + QString::number(i) +
                 QStringLiteral(", ID: ") + row.id);
        DebugLog(QStringLiteral("Read ingredient: ") + row.name + QStringLiteral(", ") +
                 row.quantity + u' ' + row.unit);
        objects.append(objectText(row));
        DebugLog(QStringLiteral("Added JSON object for ingredient: ") + row.name);
    }
    const QString text = u'[' + objects.join(u',') + u']';
    DebugLog(QStringLiteral("Final ingredients JSON: ") + text);
    return text;
}

IngredientsReading ReadIngredientsText(const QString& text)
{
    IngredientsReading reading;
    try {
        // The brackets are stripped only when both are there. Otherwise the whole trimmed text is
        // read as the array body.
        QString body = text.trimmed();
        if (body.startsWith(u'[') && body.endsWith(u']'))
            body = body.mid(1, body.size() - 2);
        for (const QString& object : objectTexts(body)) {
            // objects and rows grow together, so index i of one always belongs to index i of the
            // other.
            reading.objects.append(object);
            reading.rows.append({ExtractJSONValue(object, QStringLiteral("id")),
                                 ExtractJSONValue(object, QStringLiteral("name")),
                                 ExtractJSONValue(object, QStringLiteral("quantity")),
                                 ExtractJSONValue(object, QStringLiteral("unit"))});
        }
    } catch (const std::exception& e) {
        reading.error = QString::fromUtf8(e.what());
    }
    return reading;
}

QString ExtractJSONValue(const QString& objectText, const QString& key)
{
    const QString search = u'"' + key + QStringLiteral("\":");
    // The key must be followed directly by its colon, as objectText writes it. The match ignores
    // letter case and takes the first place the key appears.
    const qsizetype found = objectText.indexOf(search, 0, Qt::CaseInsensitive);
    if (found < 0)
        return {};
    qsizetype at = found + search.size();
    // Whitespace between the colon and the value is skipped. A colon with nothing after it gives
    // "".
    while (at < objectText.size() && isValueSpace(objectText.at(at)))
        ++at;
    if (at == objectText.size())
        return {};
    // A quote opens a string value. Anything else is read as a bare value, such as a number or
    // null.
    if (objectText.at(at) == u'"')
        return stringValue(objectText, at);
    return bareValue(objectText, at);
}
