// The QApplication of the GUI tests (the program's own, with its guarded dispatch): offscreen
// platform, any Qt warning fails the test that caused it. Also how a test lets posted events happen
// before it looks (Settle).
#include "tests/app/support/guitest.h"

#include "app/platform/guardedapplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace quelmora::testing {

namespace {

constexpr int SettleRounds = 5;

struct TestScreen
{
    QSize Size { 1600, 1200 };
    bool FrameMargins = true;
    bool Desktop = false;
};

TestScreen& Screen()
{
    static TestScreen screen;
    return screen;
}

QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says so whenever a window asks for what it has no screen for
    // (raising, size hints); that is the test platform's limit, not a fault of the code.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    // The X11 platform's own note that a window shown again came before the server's word that
    // it had gone (a hide and a show within one round trip); it sets the window's states all the
    // same.
    if (message.contains(QLatin1String("setNetWmStateOnUnmappedWindow() called on mapped window")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        Warnings() << message;
}

class FailOnQtWarning final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const QStringList warnings = TakeQtWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << "Qt warned: " << warnings.join("; ").toStdString();
    }
};

class GuiEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // Qt wants a private runtime folder and warns without one.
            m_runtime = std::filesystem::temp_directory_path()
                / ("quelmora-runtime-" + std::to_string(::getpid()));
            std::filesystem::create_directories(m_runtime);
            std::filesystem::permissions(m_runtime, std::filesystem::perms::owner_all);
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_runtime.string()));
        }
        if (Screen().Desktop) {
            // A run outside ondesktop.sh has no desktop to test on: that fails, it never skips.
            if (qEnvironmentVariableIsEmpty("DISPLAY")
                || qgetenv("QT_QPA_PLATFORM") != QByteArrayLiteral("xcb")) {
                std::fputs("These tests run on a real X server: start them through "
                           "tests/app/main/ondesktop.sh\n",
                    stderr);
                std::exit(1);
            }
            StartApplication();
            return;
        }
        // One screen as large as a desktop's (the platform's own is smaller than the main
        // window the tests open), or the one a test asked for.
        m_screen = std::filesystem::temp_directory_path()
            / ("quelmora-screen-" + std::to_string(::getpid()) + ".json");
        const TestScreen& screen = Screen();
        std::ofstream(m_screen)
            << "{ \"windowFrameMargins\": " << (screen.FrameMargins ? "true" : "false")
            << ", \"screens\": [ { \"name\": \"test\", \"x\": 0, \"y\": 0, "
            << "\"width\": " << screen.Size.width() << ", \"height\": " << screen.Size.height()
            << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n";
        qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + QByteArray::fromStdString(m_screen.string()));
        StartApplication();
    }
    void TearDown() override
    {
        m_app.reset();
        std::error_code removed;
        std::filesystem::remove(m_screen, removed);
        if (!m_runtime.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_runtime, ec);
        }
    }

private:
    void StartApplication()
    {
        qInstallMessageHandler(Handler);
        static int argc = 1;
        static char name[] = "quelmora-test";
        static char* argv[] = { name, nullptr };
        m_app = std::make_unique<platform::GuardedApplication>(argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new FailOnQtWarning);
    }

    std::unique_ptr<QApplication> m_app;
    std::filesystem::path m_runtime;
    std::filesystem::path m_screen;
};

} // namespace

bool UseTestScreen(QSize size, bool frameMargins)
{
    Screen() = { size, frameMargins };
    return true;
}

bool UseDesktop()
{
    Screen().Desktop = true;
    return true;
}

QStringList TakeQtWarnings()
{
    QStringList w = Warnings();
    Warnings().clear();
    return w;
}

void Settle()
{
    for (int i = 0; i < SettleRounds; ++i)
        QCoreApplication::processEvents();
}

void SettleAndDelete()
{
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SettleDeletingEachRound()
{
    for (int i = 0; i < SettleRounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace quelmora::testing

namespace {
const auto* const registered
    = ::testing::AddGlobalTestEnvironment(new quelmora::testing::GuiEnvironment);
}
