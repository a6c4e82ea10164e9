/*
 * Checks kits::SpellChecker against real and hand-written Hunspell dictionaries in a given folder.
 * A checker is built with a folder and a locale, and it falls back to en_US when the locale has no
 * dictionary there. Loading starts with the first check and finishes later, so until then checks
 * report nothing; the loaded helper waits for it. misspeltWords gives spans into the text, and
 * suggestions is capped by its count argument.
 */
#include "kits/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using kits::SpellChecker;

namespace {
// The en_US tests depend on the system Hunspell dictionaries installed in this folder.
const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

// Checks once and waits for the dictionary the first check starts loading.
bool loaded(SpellChecker& checker)
{
    // qWaitFor keeps processing events and retrying for up to ten seconds, and "recipie" counts
    // only once a dictionary that lacks it has loaded.
    return QTest::qWaitFor([&] { return checker.isMisspelt(u"recipie"); }, 10000);
}

QStringList misspelt(SpellChecker& checker, const QString& text)
{
    QStringList words;
    for (const kits::WordSpan& word : checker.misspeltWords(text)) {
        words << text.mid(word.start, word.length());
    }
    return words;
}

// Writes the two files of dictionary `name` into `folder`.
void writeDictionary(const QDir& folder, const QString& name, const QByteArray& affixes,
                     const QByteArray& words)
{
    // An ASSERT failure here returns only from this helper; the calling test carries on.
    for (const auto& [suffix, content] : {std::pair(".aff", affixes), std::pair(".dic", words)}) {
        QFile file(folder.filePath(name + QLatin1String(suffix)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}
} // namespace

TEST(SpellChecker, WithoutTheLocalesDictionaryEnUsChecks)
{
    SpellChecker checker(kSystemDictionaries, QStringLiteral("zz_ZZ"));
    ASSERT_TRUE(loaded(checker));
    const struct {
        const char* text;
        QStringList marked;
    } cases[] = {
        {"recipie tomatoe", {"recipie", "tomatoe"}},
        {"Bake the 2nd tray at 350F for 20mins, 1.5 hours", {}},
        {"don't, can’t and isn't", {}},
        {"'recipie' (tomatoe)", {"recipie", "tomatoe"}},
        {"well-knwn", {"knwn"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(misspelt(checker, QString::fromUtf8(c.text)), c.marked) << c.text;
    }
    const QStringList suggestions = checker.suggestions(u"tomatoe", 5);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("tomato")))
        << suggestions.join(u',').toStdString();
    EXPECT_LE(suggestions.size(), 5);
}

TEST(SpellChecker, WithoutAnyDictionaryNothingIsMarkedOrSuggested)
{
    QTemporaryDir empty;
    SpellChecker checker(empty.path(), QStringLiteral("en_US"));
    QSignalSpy loadedSignal(&checker, &SpellChecker::dictionaryLoaded);
    // With no dictionary every call answers as if all words were correct, and no load signal is
    // ever emitted.
    EXPECT_FALSE(checker.isMisspelt(u"recipie"));
    EXPECT_TRUE(checker.misspeltWords(u"recipie tomatoe").isEmpty());
    EXPECT_TRUE(checker.suggestions(u"recipie", 5).isEmpty());
    // Lets any queued signal be delivered before checking that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(loadedSignal.isEmpty());
}

// The locale's own dictionary wins over en_US, and its words travel in its encoding.
TEST(SpellChecker, TheLocalesDictionaryIsReadInItsOwnEncoding)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // The affix file declares ISO8859-1, and the word file, after its count line of 2, holds its
    // words as single bytes in that encoding.
    writeDictionary(dir, QStringLiteral("xx_XX"),
                    "SET ISO8859-1\nTRY \xe9"
                    "eacfr\n",
                    "2\ncaf\xe9\ncr\xe8me\n");
    // en_US is present as well, so marking "recipe" below shows that the locale's dictionary is
    // used in place of en_US.
    for (const char* suffix : {".aff", ".dic"}) {
        ASSERT_TRUE(QFile::copy(kSystemDictionaries + QStringLiteral("/en_US") + suffix,
                                dir.filePath(QStringLiteral("en_US") + suffix)));
    }
    SpellChecker checker(folder.path(), QStringLiteral("xx_XX"));
    ASSERT_TRUE(loaded(checker));
    EXPECT_EQ(misspelt(checker, QStringLiteral("café crème recipe")), QStringList{"recipe"});
    EXPECT_EQ(checker.suggestions(u"cafe", 5), QStringList{QStringLiteral("café")});
    // A word the dictionary's encoding cannot hold is left alone.
    EXPECT_FALSE(checker.isMisspelt(u"καφές"));
}
