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
    // Whether a key written now is still there at the next start.
    virtual bool keepsKeyBetweenRuns() const = 0;

    // Whether the key, trimmed, holds a control character: it would break a request header.
    static bool refused(const QString& typed);
    // The key as it may be stored: trimmed, or empty when it is refused.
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
    bool keepsKeyBetweenRuns() const override { return false; }

private:
    QString m_key;
};

// The desktop keyring. Without a usable keyring the key lives in memory for the run.
class KeychainApiKeyStore : public ApiKeyStore {
public:
    QString read() override;
    void write(const QString& key) override;
    void forget() override;
    // Known once the keyring has been tried: until then it is taken to work.
    bool keepsKeyBetweenRuns() const override { return m_keyringUsable; }

private:
    bool m_keyringUsable = true;
    MemoryApiKeyStore m_memory;
};

} // namespace platform
