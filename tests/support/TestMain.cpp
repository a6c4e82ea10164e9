#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "assistant/AIFileTypeGroup.h"
#include "platform/ApiKeyStore.h"

#include <gtest/gtest.h>

// Every test binary runs headless with one application object.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    FileTypeGroup1::Initialize();
    AIFileTypeGroup::Initialize();
    // Tests never reach the desktop keyring.
    platform::ApiKeyStore::install(std::make_unique<platform::MemoryApiKeyStore>());
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
