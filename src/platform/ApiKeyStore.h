#pragma once

#include <QString>
#include <memory>

namespace platform {

// Where the AI service's key is kept between runs. The key is a secret: it is never
// logged, shown or written to a file by the program.
class ApiKeyStore {
public:
    virtual ~ApiKeyStore() = default;

    // The stored key, or empty when there is none.
    virtual QString read() = 0;
    virtual void write(const QString& key) = 0;
    virtual void forget() = 0;

    // The key as it may be stored: trimmed, or empty when it holds a control character.
    static QString accepted(const QString& typed);

    static ApiKeyStore& instance();
    // Installs the store (tests install a memory one); null restores the keyring.
    static void install(std::unique_ptr<ApiKeyStore> store);
};

// Keeps the key for the life of the object only.
class MemoryApiKeyStore : public ApiKeyStore {
public:
    QString read() override { return m_key; }
    void write(const QString& key) override { m_key = key; }
    void forget() override { m_key.clear(); }

private:
    QString m_key;
};

// The desktop keyring. Without a usable keyring the key lives in memory for the run.
class KeychainApiKeyStore : public ApiKeyStore {
public:
    QString read() override;
    void write(const QString& key) override;
    void forget() override;

private:
    bool m_keyringUsable = true;
    MemoryApiKeyStore m_memory;
};

} // namespace platform
