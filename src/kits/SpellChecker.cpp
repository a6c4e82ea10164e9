/*
 * Loads a Hunspell dictionary in the background and answers spelling questions from it. The first
 * query goes through ready(), which calls startLoading. A worker thread builds the engine, and
 * when it finishes, finishLoading picks up the dictionary's encoding and marks the checker Ready.
 * Until then, and for good if no dictionary or encoding can be used, every word counts as
 * correctly spelt and no suggestions come back.
 */
#include "kits/SpellChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <hunspell.hxx>

namespace kits {

SpellChecker::SpellChecker(const QString& dictionaryFolder, const QString& localeName,
                           QObject* parent)
    : QObject(parent), m_folder(dictionaryFolder), m_localeName(localeName)
{
}

SpellChecker::~SpellChecker()
{
    // Waits for a load that is still running, so the worker never writes into m_engine of a
    // destroyed checker.
    if (m_loader) {
        m_loader->wait();
    }
}

SpellChecker& SpellChecker::shared()
{
    // Owned by the application, so a load still running ends before the program does.
    static SpellChecker* checker = new SpellChecker(QStringLiteral("/usr/share/hunspell"),
                                                    QLocale().name(), QCoreApplication::instance());
    return *checker;
}

bool SpellChecker::ready()
{
    if (m_state == State::Unloaded) {
        startLoading();
    }
    return m_state == State::Ready;
}

void SpellChecker::startLoading()
{
    const QDir folder(m_folder);
    // The locale's dictionary comes first, then en_US; a dictionary needs both its .aff and .dic
    // files. If neither is found, the state becomes Missing and loading is never tried again.
    for (const QString& name : {m_localeName, QStringLiteral("en_US")}) {
        const QString affixes = folder.filePath(name + QStringLiteral(".aff"));
        const QString words = folder.filePath(name + QStringLiteral(".dic"));
        if (!QFile::exists(affixes) || !QFile::exists(words)) {
            continue;
        }
        m_state = State::Loading;
        m_loader = QThread::create(
            [this, affixes = QFile::encodeName(affixes), words = QFile::encodeName(words)] {
                m_engine = std::make_unique<Hunspell>(affixes.constData(), words.constData());
            });
        m_loader->setParent(this);
        // finished is emitted from the worker thread, so finishLoading runs queued on the
        // checker's own thread, not on the worker.
        connect(m_loader, &QThread::finished, this, &SpellChecker::finishLoading);
        m_loader->start(QThread::LowPriority);
        return;
    }
    m_state = State::Missing;
}

void SpellChecker::finishLoading()
{
    m_loader->deleteLater();
    m_loader = nullptr;
    // Words go to Hunspell in the dictionary's own encoding (its SET line).
    const QByteArray encoding = QByteArray::fromStdString(m_engine->get_dict_encoding());
    m_encoder = QStringEncoder(encoding.constData());
    m_decoder = QStringDecoder(encoding.constData());
    // If Qt cannot convert the dictionary's encoding, the checker stays Missing and
    // dictionaryLoaded is never emitted.
    m_state = m_encoder.isValid() && m_decoder.isValid() ? State::Ready : State::Missing;
    if (m_state == State::Ready) {
        emit dictionaryLoaded();
    }
}

std::optional<std::string> SpellChecker::encoded(QStringView word)
{
    // Resetting keeps state from the previous word out of this one; a character the encoding
    // cannot hold makes the whole word unencodable.
    m_encoder.resetState();
    const QByteArray bytes = m_encoder.encode(word);
    if (m_encoder.hasError()) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

bool SpellChecker::isMisspelt(QStringView word)
{
    if (!ready()) {
        return false;
    }
    // A word the dictionary's encoding cannot hold is left unjudged.
    const std::optional<std::string> bytes = encoded(word);
    return bytes && !m_engine->spell(*bytes);
}

QList<WordSpan> SpellChecker::misspeltWords(QStringView text)
{
    QList<WordSpan> misspelt;
    for (const WordSpan& word : checkableWords(text)) {
        if (isMisspelt(text.sliced(word.start, word.length()))) {
            misspelt.append(word);
        }
    }
    return misspelt;
}

QStringList SpellChecker::suggestions(QStringView word, int limit)
{
    QStringList replacements;
    const std::optional<std::string> bytes = ready() ? encoded(word) : std::nullopt;
    if (!bytes) {
        return replacements;
    }
    for (const std::string& suggestion : m_engine->suggest(*bytes)) {
        // A limit of 0 yields nothing; a negative limit never matches, so every suggestion is
        // returned.
        if (replacements.size() == limit) {
            break;
        }
        m_decoder.resetState();
        replacements.append(m_decoder.decode(QByteArrayView(suggestion)));
    }
    return replacements;
}

} // namespace kits
