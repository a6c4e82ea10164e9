#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The recipe row of an exchange file as eleven texts, looked up by key.
class RecipeImportRecord {
public:
    // The value under the key; an unknown key throws KeyNotFoundException.
    QString value(const QString& key) const;
    // Replaces the value under the key, or adds the key after the others. U+0000 is dropped:
    // it would break every statement that later carries the value as SQL text.
    void setValue(const QString& key, const QString& value);

private:
    QList<QPair<QString, QString>> m_entries;
};
