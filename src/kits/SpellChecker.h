#pragma once

#include "kits/SpellWords.h"

#include <QObject>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>

class Hunspell;
class QThread;

namespace kits {

// Spell checking over Hunspell with a dictionary from one folder: the one named after the
// locale (such as "de_DE"), else en_US, else none, and then no word is ever misspelt. The
// dictionary loads on the first check, on a worker thread so typing never waits for it; until
// `dictionaryLoaded` no word is misspelt either.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    SpellChecker(const QString& dictionaryFolder, const QString& localeName,
                 QObject* parent = nullptr);
    ~SpellChecker() override;

    // The checker the text controls share: the system's dictionaries, the user's locale.
    static SpellChecker& shared();

    bool isMisspelt(QStringView word);
    QList<WordSpan> misspeltWords(QStringView text);
    // Up to `limit` replacements for `word`, the likeliest first.
    QStringList suggestions(QStringView word, int limit);

signals:
    void dictionaryLoaded();

private:
    enum class State { Unloaded, Loading, Ready, Missing };

    bool ready();
    void startLoading();
    void finishLoading();
    std::optional<std::string> encoded(QStringView word);

    QString m_folder;
    QString m_localeName;
    State m_state = State::Unloaded;
    QThread* m_loader = nullptr;
    std::unique_ptr<Hunspell> m_engine;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

} // namespace kits
