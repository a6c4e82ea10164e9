#include "exchange/RecipeImportRecord.h"

#include "platform/Exceptions.h"

QString RecipeImportRecord::value(const QString& key) const
{
    for (const auto& [name, text] : m_entries) {
        if (name == key) {
            return text;
        }
    }
    throw platform::KeyNotFoundException(key);
}

void RecipeImportRecord::setValue(const QString& key, const QString& value)
{
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}
