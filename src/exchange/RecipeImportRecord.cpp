/*
 * Keeps the import record as an ordered list of key and value pairs searched from the front;
 * setValue keeps each key once.
 */
#include "exchange/RecipeImportRecord.h"

#include "base/Exceptions.h"
#include "store/SqlText.h"

QString RecipeImportRecord::value(const QString& key) const
{
    for (const auto& [name, text] : m_entries) {
        if (name == key) {
            return text;
        }
    }
    // An unknown key throws rather than giving the empty text, so a misspelt key cannot pass as an
    // empty value.
    throw base::KeyNotFoundException(key);
}

void RecipeImportRecord::setValue(const QString& key, const QString& value)
{
    // The key goes into the label handed to withoutNul.
    const QString kept = withoutNul(value, QStringLiteral("imported ") + key);
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = kept;
            return;
        }
    }
    m_entries.append({key, kept});
}
