// The Quelmora executable itself, on the offscreen platform: it starts on a test and ends
// cleanly; a second start on the same settings folder ends at once while the first runs.
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <thread>

using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

namespace {

QProcess* Start(const TempFolder& home, const QStringList& arguments, const QString& screenshot)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUELMORA_HOME", QString::fromStdString(home.path()));
    if (!screenshot.isEmpty())
        env.insert("QUELMORA_SCREENSHOT", screenshot);
    else
        env.remove("QUELMORA_SCREENSHOT");
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(QUELMORA_EXE), arguments);
    return p;
}

} // namespace

using QuelmoraProgram = GuiTest;

TEST_F(QuelmoraProgram, StartsOnTheSampleTestAndEndsCleanly)
{
    TempFolder home;
    TempFolder out;
    // The shipped sample, copied: opening a test writes into its folder.
    TempFolder test;
    for (const auto& e :
        std::filesystem::directory_iterator(std::filesystem::path(QUELMORA_SAMPLE).parent_path()))
        std::filesystem::copy_file(e.path(), test.path() + e.path().filename().string());
    const QString sample = QString::fromStdString(test.path() + "sample.oat");
    const QString picture = QString::fromStdString(out.path() + "main.png");
    std::unique_ptr<QProcess> p(Start(home, { sample }, picture));
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    EXPECT_TRUE(out.Exists("main.png"));
    EXPECT_EQ(home.Read("files.opn"), sample.toStdString() + "\r\n");
    EXPECT_NE(home.Read("zirk.opn").find("sample"), std::string::npos);
}

TEST_F(QuelmoraProgram, SecondInstanceEndsAtOnceWhileTheFirstRuns)
{
    TempFolder home;
    std::unique_ptr<QProcess> first(Start(home, {}, {}));
    ASSERT_TRUE(first->waitForStarted(10000));
    // The language file is written by the start-up sequence, after the lock is taken.
    for (int i = 0; i < 300 && !home.Exists("lang.opn"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(home.Exists("lang.opn"));
    home.Write("lang.opn", " 1 \r\n");

    std::unique_ptr<QProcess> second(Start(home, {}, {}));
    ASSERT_TRUE(second->waitForFinished(10000)) << "the second instance keeps running";
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(home.Read("lang.opn"), " 1 \r\n") << "the second one read and wrote nothing";
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    EXPECT_TRUE(first->waitForFinished(10000));
}
