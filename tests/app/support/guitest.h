#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace quelmora::testing {

// Qt warnings and errors seen since the last call, then forgotten. The GUI test environment
// fails every test that leaves one behind.
QStringList TakeQtWarnings();

// Fixture of GUI tests: fails the test when Qt warned during it.
class GuiTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        const QStringList warnings = TakeQtWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << "Qt warned: " << warnings.join("; ").toStdString();
    }
};

} // namespace quelmora::testing
