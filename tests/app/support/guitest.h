#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace quelmora::testing {

// The tests run on one offscreen screen, 1600 x 1200 with window frames unless a test asks for
// another before the application starts (from a static initializer); true, for that initializer.
bool UseTestScreen(QSize size, bool frameMargins);
// The tests run on the X server of DISPLAY under its window manager instead (the real-desktop
// program, started by ondesktop.sh); true, for a static initializer.
bool UseDesktop();

// Qt warnings and errors seen since the last call, then forgotten. The GUI test environment
// fails every test that leaves one behind.
QStringList TakeQtWarnings();

// Lets what a step of a test posted happen before the test looks: five rounds of pending
// events, as the event loop would run between two actions of a user.
void Settle();

// Settle(), then deletes what deleteLater() (or WA_DeleteOnClose) left waiting, for tests that
// check a window or its owned windows are gone.
void SettleAndDelete();

// The same five rounds with the deferred deletes delivered in each, so what a deletion posts in
// turn also happens before the test looks.
void SettleDeletingEachRound();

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
