// The Quelmora executable itself, on the offscreen platform: it starts on a test and ends
// cleanly; a second start on the same settings folder ends at once while the first runs.
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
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

namespace {

// The highest address-space size (KB) the process has had, read while it runs; 0 once it ended.
long PeakKb(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmPeak:" && status >> word)
            return std::stol(word);
    return 0;
}

} // namespace

// A test whose opening runs out of memory at start-up (a large table under a small limit on the
// address space) does not end the program: the failure is shown as File > Open shows it, and
// the program goes on and ends normally.
TEST_F(QuelmoraProgram, RunningOutOfMemoryOnTheStartTestIsNotTheEnd)
{
#if defined(__SANITIZE_ADDRESS__)
    // The program is built like this test: AddressSanitizer's allocator ends a program whose
    // memory runs out instead of throwing, so the failure this test is about cannot happen.
    GTEST_SKIP() << "a failed allocation ends a program built with AddressSanitizer";
#endif
    TempFolder home;
    TempFolder out;
    const QString picture = QString::fromStdString(out.path() + "main.png");
    auto env = [&](QProcess& p) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("QUELMORA_HOME", QString::fromStdString(home.path()));
        e.insert("QUELMORA_SCREENSHOT", picture);
        e.insert("MALLOC_ARENA_MAX", "1"); // the address space of a run varies little
        p.setProcessEnvironment(e);
    };
    // What a start without a test takes.
    QProcess plain;
    env(plain);
    plain.start(QStringLiteral(QUELMORA_EXE), {});
    ASSERT_TRUE(plain.waitForStarted(10000));
    long baseKb = 0;
    while (!plain.waitForFinished(10))
        baseKb = std::max(baseKb, PeakKb(plain.processId()));
    ASSERT_EQ(plain.exitCode(), 0);
    ASSERT_GT(baseKb, 0);

    // 1,000 observation wells x 30,000 times of empty items (0): a file of 30 MB whose tables
    // take several hundred MB, more than the 200 MB allowed beyond a plain start.
    TempFolder test;
    test.Write("type.at", " 0  0  0  0 \r\n");
    test.Write(
        "big.oat", "T\r\nTheis\r\n1\r\nP\r\n1000" + std::string(1000, ',') + "\r\n30000,0,0\r\n");
    test.Write("q.at", "100 0\r\n");
    std::string distances;
    for (int i = 0; i < 1001; ++i)
        distances += "10 ";
    test.Write("distwell.at", distances);
    test.Write("distbnd.at", distances + "10");
    std::string table;
    table.reserve(30000u * 1010u);
    for (int j = 1; j <= 30000; ++j)
        table += std::to_string(j) + std::string(1001, ',') + "\n";
    test.Write("dd_p.at", table);
    table = {};

    std::remove(picture.toStdString().c_str());
    QProcess limited;
    env(limited);
    const QString limit = QString::number(baseKb + 200 * 1024);
    limited.start(QStringLiteral("/bin/sh"),
        { "-c", "ulimit -v " + limit + " && exec \"$0\" \"$1\"", QStringLiteral(QUELMORA_EXE),
            QString::fromStdString(test.path() + "big.oat") });
    ASSERT_TRUE(limited.waitForFinished(60000));
    EXPECT_EQ(limited.exitStatus(), QProcess::NormalExit)
        << limited.readAllStandardError().toStdString();
    EXPECT_EQ(limited.exitCode(), 0);
    EXPECT_TRUE(out.Exists("main.png")) << "the window came up and went on";
    // The opening was stopped by the failure: the test did not become a recent file.
    EXPECT_EQ(home.Read("files.opn").find("big.oat"), std::string::npos);
}
