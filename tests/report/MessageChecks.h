#pragma once

#include <QStringList>
#include <gtest/gtest.h>

// No message when expectedStart is empty, else exactly one that begins with it.
inline void expectOneMessageStarting(const QStringList& messages, const QString& expectedStart)
{
    if (expectedStart.isEmpty()) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        return;
    }
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(expectedStart)) << messages[0].toStdString();
}
