/*
 * Keeps the AI key in the desktop keyring through QtKeychain, with a memory copy as fallback.
 * instance creates the keychain store on first use unless one was installed. Each keyring job is
 * run to completion by runJob. m_keyringUsable turns false after a keyring failure, and from then
 * on only memory is used.
 */
#include "platform/ApiKeyStore.h"

#include <QEventLoop>
#include <algorithm>
#include <qt6keychain/keychain.h>

namespace platform {

namespace {
const QString kService = QStringLiteral("Pantrelle");
const QString kKey = QStringLiteral("GroqAPIKey");

std::unique_ptr<ApiKeyStore>& installed()
{
    static std::unique_ptr<ApiKeyStore> store;
    return store;
}

// Runs a keyring job to its end; the keyring answers asynchronously.
QKeychain::Error runJob(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setKey(kKey);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Blocks the caller until finished while still serving other events, but not user input.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error();
}
} // namespace

bool ApiKeyStore::refused(const QString& typed)
{
    const QString key = typed.trimmed();
    // Tab, CR and LF count as control characters. "  ab  \n" is trimmed and accepted as "ab",
    // while "ab\ncd" is refused.
    return std::any_of(key.begin(), key.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString ApiKeyStore::accepted(const QString& typed)
{
    return refused(typed) ? QString() : typed.trimmed();
}

ApiKeyStore& ApiKeyStore::instance()
{
    if (!installed()) {
        // Also reached after install(nullptr), so a fresh keyring store replaces the removed one.
        installed() = std::make_unique<KeychainApiKeyStore>();
    }
    return *installed();
}

void ApiKeyStore::install(std::unique_ptr<ApiKeyStore> store)
{
    installed() = std::move(store);
}

QString KeychainApiKeyStore::read()
{
    if (m_keyringUsable) {
        QKeychain::ReadPasswordJob job(kService);
        const QKeychain::Error error = runJob(job);
        if (error == QKeychain::NoError) {
            return job.textData();
        }
        // A missing entry keeps the keyring usable and returns the memory copy, which is empty
        // unless a key was written this run.
        m_keyringUsable = error == QKeychain::EntryNotFound;
    }
    return m_memory.read();
}

void KeychainApiKeyStore::write(const QString& key)
{
    // Memory is written first, so the key survives this run even when the keyring write fails.
    m_memory.write(key);
    if (m_keyringUsable) {
        QKeychain::WritePasswordJob job(kService);
        job.setTextData(key);
        m_keyringUsable = runJob(job) == QKeychain::NoError;
    }
}

void KeychainApiKeyStore::forget()
{
    m_memory.forget();
    if (m_keyringUsable) {
        QKeychain::DeletePasswordJob job(kService);
        const QKeychain::Error error = runJob(job);
        // A missing entry counts as forgotten, so the keyring stays in use.
        m_keyringUsable = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
    }
}

} // namespace platform
