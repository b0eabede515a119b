// Apply and the commands of the matching dialog on the offscreen platform: a run of "Theis"
// curves into "calc.tm", Esc during a run, Redraw, OK, a save run, the limit picked on the plot,
// the drainage parameters dialog.
#include "app/analysis/f_podbor.h"
#include "app/analysis/f_unsatur.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/text/numbertext.h"
#include "tests/app/plot/plotfixture.h"
#include "tests/app/support/guitest.h"
#include "tests/core/solutions/theoryfixture.h"
#include "tests/support/tempfolder.h"
#include "tests/support/wholefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ReadWholeFile;
using quelmora::testing::TempFolder;

namespace {

// The blocks of a curve file: header line and the (x, y) of each point.
struct Block
{
    std::string Header;
    std::vector<std::pair<double, double>> Points;
    bool Closed = false;
};
std::vector<Block> Blocks(const std::string& text)
{
    std::vector<Block> blocks;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('"')) {
            blocks.push_back({ line, {}, false });
        } else if (line == "/, /") {
            if (!blocks.empty())
                blocks.back().Closed = true;
        } else if (!blocks.empty()) {
            const size_t comma = line.find(',');
            blocks.back().Points.emplace_back(
                std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1)));
        }
    }
    return blocks;
}

void Named(Session& s)
{
    TestData& t = s.Test;
    t.ObsNames.Redim(t.ObsCount);
    t.ObsNamesShown.Redim(t.ObsCount);
    for (int i = 1; i <= t.ObsCount; ++i)
        t.ObsNames(i) = t.ObsNamesShown(i) = "W" + std::to_string(i);
    t.TimesShown.Redim(t.TimeCount);
    for (int j = 1; j <= t.TimeCount; ++j)
        t.TimesShown(j) = t.Times(j);
}

class PodborApplyTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::SetMainWindow(nullptr);
        platform::AppSession() = quelmora::testing::TheorySession(1, 3);
        Session& s = S();
        Named(s);
        s.IsEnglish = true;
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Analysis.PlotName = "s - lg(t)";
    }
    void TearDown() override
    {
        if (F_podbor* f = F_podbor::Current())
            delete f;
        if (F_unsatur* u = F_unsatur::Current())
            delete u;
        plot.reset();
        SetMainWindowEnabled(true);
        GuiTest::TearDown();
    }
    static Session& S() { return platform::AppSession(); }

    // The limits -2 .. 1 in plot abscissas, 0.01 .. 10 days in the boxes.
    F_podbor* Open(PodborLinks links = {})
    {
        links.XRange = [] { return std::pair { -2.0f, 1.0f }; };
        links.AxisClassic = [] { return true; };
        links.AppendHistory = [this] { ++history; };
        links.PlotWindow = [this] { return plot.get(); };
        return F_podbor::Open(links);
    }
    F_plot& OpenPlot()
    {
        platform::AppSession() = quelmora::testing::PlotFixture();
        Session& s = S();
        Named(s);
        s.IsEnglish = true;
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Analysis.SchemeKey = "Theis";
        s.Params.Transmissivity = 100.0f;
        s.Params.Diffusivity = 1e5f;
        s.Params.Storativity = 1e-3f;
        s.Analysis.PlotName = "s - lg(t)";
        plot = std::make_unique<F_plot>(PlotWindowLinks {});
        plot->PlotSettings().AxisClassic = true;
        plot->Load(nullptr);
        plot->resize(700, 500);
        plot->show();
        QCoreApplication::processEvents();
        return *plot;
    }
    void Run(F_podbor* f, const char* button = "C_apply")
    {
        QSignalSpy finished(f, &F_podbor::ApplyFinished);
        Click(f, button);
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(10000));
        }
    }
    template <typename W = QPushButton> W* Find(QWidget* f, const char* name)
    {
        W* w = f->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(QWidget* f, const char* name) { Find(f, name)->click(); }
    std::string Calc() const { return ReadWholeFile(app.path() + "calc.tm"); }

    platform::RecordingServices services;
    TempFolder app;
    TempFolder test;
    std::unique_ptr<F_plot> plot;
    int history = 0;
};

} // namespace

// Three wells at 50, 80 and 110 m from a well of 1000 m3/d, T = 100 m2/d, a = 1E5 m2/d: every
// point of "calc.tm" is Q / (4 pi T) E1(r^2 / (4 a t)) at t = 10^x.
TEST_F(PodborApplyTest, TheisCurvesGoToCalcFileInWellOrder)
{
    F_podbor* f = Open();
    Run(f);
    const auto blocks = Blocks(Calc());
    ASSERT_EQ(blocks.size(), 3u);
    for (size_t b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const std::string name = "W" + std::to_string(b + 1);
        EXPECT_EQ(blocks[b].Header, "\"Xcalc_" + name + "\",\"Ycalc_" + name + "\"");
        EXPECT_TRUE(blocks[b].Closed);
        ASSERT_GE(blocks[b].Points.size(), 51u);
        ASSERT_LE(blocks[b].Points.size(), 52u);
        EXPECT_NEAR(blocks[b].Points.front().first, -2.0, 1e-6);
        const double r = 50.0 + 30.0 * static_cast<double>(b);
        for (const auto& [x, y] : blocks[b].Points) {
            const double e1 = -std::expint(-r * r / (4e5 * std::pow(10.0, x)));
            const double want = 1000.0 / (4 * 3.14159265358979 * 100.0) * e1;
            EXPECT_NEAR(y, want, 1e-4 * want) << x;
        }
    }
    EXPECT_EQ(history, 1);
    EXPECT_EQ(S().Analysis.MethodName, "Podbor");
    EXPECT_FALSE(f->Running());
    for (const char* name :
        { "C_apply", "C_OK", "C_cncl", "C_Save", "C_clear", "C_help", "C_calcB", "C_correct" }) {
        EXPECT_TRUE(Find(f, name)->isEnabled()) << name;
    }
    // The windows still to come keep their commands disabled.
    for (const char* name : { "C_Matching", "C_ucode" }) {
        EXPECT_FALSE(Find(f, name)->isEnabled()) << name;
    }

    // A second run appends; a check that stops writes nothing and records nothing.
    Run(f);
    EXPECT_EQ(Blocks(Calc()).size(), 6u);
    S().Params.Transmissivity = 0.0f;
    f->findChild<QLineEdit*>(QStringLiteral("T_km"))->setText(QStringLiteral("0"));
    Click(f, "C_apply");
    EXPECT_FALSE(f->Running());
    EXPECT_EQ(Blocks(Calc()).size(), 6u);
    EXPECT_EQ(history, 2);
}

TEST_F(PodborApplyTest, EscStopsTheRunWithAClosedBlock)
{
    F_podbor* f = Open();
    f->findChild<QLineEdit*>(QStringLiteral("T_FreqPlot"))->setText(QStringLiteral("20000"));
    QSignalSpy finished(f, &F_podbor::ApplyFinished);
    Click(f, "C_apply");
    ASSERT_TRUE(f->Running());
    EXPECT_FALSE(Find(f, "C_apply")->isEnabled());
    QCoreApplication::processEvents();
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->Running());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(history, 1);
    const std::string calc = Calc();
    const auto blocks = Blocks(calc);
    for (const Block& b : blocks) {
        EXPECT_TRUE(b.Closed);
    }
    EXPECT_LT(blocks.size(), 4u);
    if (!calc.empty()) {
        EXPECT_TRUE(calc.ends_with("/, /\r\n"));
    }
    EXPECT_TRUE(Find(f, "C_apply")->isEnabled());
}

// Cancel is the one command left live through a run: it stops the run as Esc does, and the
// dialog stays for the next Apply; once idle, Cancel closes it.
TEST_F(PodborApplyTest, CancelStopsTheRunAndKeepsTheDialog)
{
    F_podbor* f = Open();
    f->show();
    f->findChild<QLineEdit*>(QStringLiteral("T_FreqPlot"))->setText(QStringLiteral("20000"));
    QSignalSpy finished(f, &F_podbor::ApplyFinished);
    Click(f, "C_apply");
    ASSERT_TRUE(f->Running());
    EXPECT_FALSE(Find(f, "C_OK")->isEnabled());
    ASSERT_TRUE(Find(f, "C_cncl")->isEnabled());
    QCoreApplication::processEvents();
    Click(f, "C_cncl");
    EXPECT_FALSE(f->Running());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(F_podbor::Current(), f);
    EXPECT_TRUE(f->isVisible());
    for (const Block& b : Blocks(Calc())) {
        EXPECT_TRUE(b.Closed);
    }
    EXPECT_TRUE(Find(f, "C_apply")->isEnabled());
    EXPECT_TRUE(services.Messages->Messages.empty());

    Click(f, "C_cncl");
    EXPECT_FALSE(f->isVisible());
}

// "from UCODE" reads "input.atu": the run's end gives the command back only when that file is
// there, as the opening does.
TEST_F(PodborApplyTest, FromUcodeAfterARunFollowsTheResultFile)
{
    PodborLinks links;
    links.FromUcode = [] {};
    for (const bool there : { false, true }) {
        SCOPED_TRACE(there);
        if (there)
            app.Write("input.atu", " 200\r\n 2000000\r\n");
        F_podbor* f = Open(links);
        EXPECT_EQ(Find(f, "C_ucode")->isEnabled(), there);
        Run(f);
        EXPECT_EQ(Find(f, "C_ucode")->isEnabled(), there);
        delete f;
    }
}

// "UCODE..." closes the dialog before the UCODE window opens, also when pressed during a run:
// the run stops with its blocks closed, and the UCODE window never opens over the dialog.
TEST_F(PodborApplyTest, UcodeClosesTheDialogBeforeTheUcodeWindowOpens)
{
    for (const bool running : { false, true }) {
        SCOPED_TRACE(running);
        QPointer<F_podbor> open;
        int opened = 0;
        PodborLinks links;
        links.ShowUcode = [&] {
            ++opened;
            EXPECT_TRUE(!open || !open->isVisible());
        };
        F_podbor* f = Open(links);
        open = f;
        f->show();
        QSignalSpy finished(f, &F_podbor::ApplyFinished);
        if (running) {
            f->findChild<QLineEdit*>(QStringLiteral("T_FreqPlot"))
                ->setText(QStringLiteral("20000"));
            Click(f, "C_apply");
            ASSERT_TRUE(f->Running());
            QCoreApplication::processEvents();
        }
        Click(f, "C_Matching");
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(finished.size(), running ? 1 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(open, nullptr);
        EXPECT_EQ(F_podbor::Current(), nullptr);
        for (const Block& b : Blocks(Calc())) {
            EXPECT_TRUE(b.Closed);
        }
    }
}

// A constant-head well with a zone of 70 m: the formation's drawdown has no point at W1, 50 m
// from the well, inside the zone. After the run the user is told which curve has no point and
// why, in the interface language; the curves of W2 and W3 are drawn as ever.
TEST_F(PodborApplyTest, ACurveWithoutPointsIsToldWithItsReason)
{
    Session& s = S();
    s.Analysis.SchemeKey = "Constant head";
    s.Analysis.SchemeVariant = 4;
    s.Params.SkinThickness = 70.0f;
    for (bool english : { true, false }) {
        SCOPED_TRACE(english);
        S().IsEnglish = english;
        services.Messages->Messages.clear();
        F_podbor* f = Open();
        Run(f);
        ASSERT_EQ(services.Messages->Messages.size(), 1u);
        const auto& m = services.Messages->Messages[0];
        EXPECT_EQ(m.English, english);
        EXPECT_EQ(m.Title.English, "Matching parameters");
        EXPECT_EQ(m.Text.English,
            "Points of the theoretical curves have no value:\nW1: no point has a value (Constant "
            "head: variant 4 gives the drawdown in the formation zone, r >= R1 = rw + m(skin) = "
            "70.1 m; the well lies at r = 50 m, inside the well zone)");
        EXPECT_EQ(m.Text.Russian,
            "Точки теоретических кривых не получили значения:\nW1: ни одна точка не получила "
            "значения (Откачка с постоянным понижением: вариант 4 дает понижение в основной зоне "
            "пласта, r >= R1 = rw + m(skin) = 70.1 м; скважина находится на расстоянии r = 50 м, "
            "в прискважинной зоне)");
        delete f;
    }
    const auto blocks = Blocks(Calc());
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_TRUE(blocks[0].Points.empty());
    EXPECT_GE(blocks[1].Points.size(), 51u);
    EXPECT_GE(blocks[2].Points.size(), 51u);
}

// A strip 100 m wide closed by a third boundary, both sides at a constant head: late in the
// run (10 days) 20 reflections would leave out images that hold the drawdown on its plateau, so
// those points have no value. After the run each curve that lost them is named with how many,
// their times and the reflections its first one needs, in the interface language; the early points
// are drawn.
TEST_F(PodborApplyTest, CurvesThatTheReflectionsCannotServeAreToldWithTheReason)
{
    Session& s = S();
    s.Analysis.SchemeKey = "Theis-I-I-II";
    s.Analysis.SchemeVariant = 0;
    TestData& t = s.Test;
    t.StripWidth = 100.0f;
    t.PumpBoundDist(1) = 30.0f;
    t.PumpBoundDist2(1) = 40.0f;
    for (int j = 1; j <= 3; ++j) {
        t.ObsBoundDist(j) = 60.0f;
        t.ObsBoundDist2(j) = 80.0f;
    }
    for (bool english : { true, false }) {
        SCOPED_TRACE(english);
        S().IsEnglish = english;
        services.Messages->Messages.clear();
        F_podbor* f = Open();
        Run(f);
        ASSERT_EQ(services.Messages->Messages.size(), 1u);
        const auto& m = services.Messages->Messages[0];
        EXPECT_EQ(m.English, english);
        const QStringList englishLines = QString::fromStdString(m.Text.English).split('\n');
        const QStringList russianLines = QString::fromStdString(m.Text.Russian).split('\n');
        ASSERT_EQ(englishLines.size(), 4) << m.Text.English;
        ASSERT_EQ(russianLines.size(), 4) << m.Text.Russian;
        EXPECT_EQ(englishLines[0], "Points of the theoretical curves have no value:");
        EXPECT_EQ(russianLines[0], "Точки теоретических кривых не получили значения:");
        const QRegularExpression englishLine(
            "^W[123]: [0-9]+ of 5[12] points have no value at t = [0-9.E+-]+((, | \\.\\. )"
            "[0-9.E+-]+)* \\(Theis-I-I-II: 20 reflections cut "
            "the image sum short at this time; [0-9]+ are needed \\(the number of reflections of "
            "the test, \"width.at\": Analysis > Data correction\\.\\.\\., \"Well data\", \"Number "
            "of reflection\"\\)\\)$");
        const QRegularExpression russianLine(
            "^W[123]: точек без значения [0-9]+ из 5[12] при t = [0-9.E+-]+((, | \\.\\. )"
            "[0-9.E+-]+)* \\(Theis-I-I-II: при 20 отражениях сумма "
            "отражений в это время не полна; нужно [0-9]+ \\(количество отражений испытания, "
            "\"width.at\": Обработка > Корректировка данных\\.\\.\\., \"Данные скважин\", "
            "\"Число отражений\"\\)\\)$");
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(englishLine.match(englishLines[k]).hasMatch())
                << englishLines[k].toStdString();
            EXPECT_TRUE(russianLine.match(russianLines[k]).hasMatch())
                << russianLines[k].toStdString();
        }
        delete f;
    }
    // Each curve keeps its early points and loses its late ones.
    const auto blocks = Blocks(Calc());
    ASSERT_EQ(blocks.size(), 6u);
    for (const Block& b : blocks) {
        ASSERT_GE(b.Points.size(), 10u);
        EXPECT_LT(b.Points.size(), 51u);
        EXPECT_NEAR(b.Points.front().first, -2.0, 1e-6);
    }
}

TEST_F(PodborApplyTest, RedrawDrawsAndReplacesTheEarlierCurves)
{
    F_plot& p = OpenPlot();
    F_podbor* f = Open();
    const QImage before = p.PictG()->Image().copy();
    Run(f);
    EXPECT_NE(p.PictG()->Image(), before);
    Run(f);
    EXPECT_EQ(Blocks(Calc()).size(), 6u);
    Find<QCheckBox>(f, "Ch_redraw")->setChecked(true);
    Run(f);
    EXPECT_EQ(Blocks(Calc()).size(), 3u);
}

TEST_F(PodborApplyTest, OkAppliesAndCloses)
{
    F_podbor* f = Open();
    QSignalSpy finished(f, &F_podbor::ApplyFinished);
    QPointer<F_podbor> open(f);
    Click(f, "C_OK");
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(10000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Blocks(Calc()).size(), 3u);
    EXPECT_EQ(F_podbor::Current(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());
}

TEST_F(PodborApplyTest, SaveWritesTheTableAndLeavesCalcFileAlone)
{
    F_podbor* f = Open();
    const std::string dat = test.path() + "curves.dat";
    Find<QCheckBox>(f, "Ch_calc")->setChecked(true);
    services.FileDialogs->Answers.push_back(platform::FileDialogResult { dat, "curves.dat", 1 });
    Run(f, "C_Save");
    const std::string table = ReadWholeFile(dat);
    EXPECT_TRUE(table.starts_with("Xcalc_W1,Ycalc_W1,Xcalc_W2,Ycalc_W2,Xcalc_W3,Ycalc_W3\r\n"));
    EXPECT_FALSE(platform::FileExists(app.path() + "calc.tm"));
    EXPECT_TRUE(f->SaveFilePath().empty());
    ASSERT_EQ(services.FileDialogs->Requests.size(), 1u);
    EXPECT_EQ(services.FileDialogs->Requests[0].Dialog.Title.English, "Save dat-file");

    // Neither box: no file; a cancelled dialog: no run.
    Find<QCheckBox>(f, "Ch_calc")->setChecked(false);
    services.FileDialogs->Answers.push_back(platform::FileDialogResult { dat, "curves.dat", 1 });
    Run(f, "C_Save");
    EXPECT_FALSE(platform::FileExists(dat));
    services.FileDialogs->Answers.push_back(std::nullopt);
    Click(f, "C_Save");
    EXPECT_FALSE(f->Running());
    EXPECT_EQ(history, 2);
}

TEST_F(PodborApplyTest, LimitPickedOnThePlot)
{
    F_plot& p = OpenPlot();
    F_podbor* f = Open();
    auto* finish = Find<QLineEdit>(f, "T_limit(1)");
    finish->setText(QStringLiteral("10"));
    Click(f, "C_limit(1)");
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(MainWindowEnabled());
    ASSERT_EQ(p.Mode(), plot::PlotMode::LimitLine);
    const platform::LineControl& line = p.PictG()->LineNamed(QStringLiteral("Line_v"));
    EXPECT_NEAR(line.X1(), p.Xgraph(1.0f), 1e-3);

    int enter = plot::keys::Enter;
    p.KeyDown(enter, 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_NEAR(finish->text().toDouble(), 10.0, 1e-4);
    EXPECT_EQ(p.Mode(), plot::PlotMode::None);
    EXPECT_FLOAT_EQ(f->CurveFinish()(1), finish->text().toFloat());

    // Esc ends the pick without a value.
    finish->setText(QStringLiteral("5"));
    Click(f, "C_limit(1)");
    int left = plot::keys::Left;
    p.KeyDown(left, 0);
    int esc = plot::keys::Esc;
    p.KeyDown(esc, 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(finish->text(), QStringLiteral("5"));
}

TEST_F(PodborApplyTest, DrainageParametersDialog)
{
    const std::string file = test.path() + "drainpar.at";
    F_podbor* f = Open();
    Find(f, "C_DrainageParam")->setEnabled(true);
    Click(f, "C_DrainageParam");
    F_unsatur* u = F_unsatur::Current();
    ASSERT_NE(u, nullptr);
    Click(u, "C_cncl");
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::FileExists(file));

    Click(f, "C_DrainageParam");
    u = F_unsatur::Current();
    Find<QLineEdit>(u, "T_AKK")->setText(QStringLiteral("4"));
    Click(u, "C_OK");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "ACC > AKK");
    EXPECT_FALSE(platform::FileExists(file));
    Find<QLineEdit>(u, "T_AKK")->setText(QStringLiteral("5"));
    Click(u, "C_OK");
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadWholeFile(file), "\"5\",\"5\",\"100\",\"10\"\r\n");
    EXPECT_EQ(F_unsatur::Current(), nullptr);

    // Loading shows the file's texts with points for commas; Cancel of the matching dialog
    // closes this one too.
    platform::WriteFileAtomic(file, "\"5,5\",\"30\",\"100\",\"10\"\r\n");
    Click(f, "C_DrainageParam");
    u = F_unsatur::Current();
    EXPECT_EQ(Find<QLineEdit>(u, "T_ACC")->text(), QStringLiteral("5.5"));
    Click(f, "C_cncl");
    QCoreApplication::processEvents();
    EXPECT_EQ(F_unsatur::Current(), nullptr);

    // Esc is Cancel: nothing written.
    f = Open();
    Find(f, "C_DrainageParam")->setEnabled(true);
    Click(f, "C_DrainageParam");
    u = F_unsatur::Current();
    ASSERT_NE(u, nullptr);
    QLineEdit* akk = Find<QLineEdit>(u, "T_AKK");
    akk->setText(QStringLiteral("7"));
    akk->setFocus();
    QTest::keyClick(akk, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(F_unsatur::Current(), nullptr);
    EXPECT_EQ(ReadWholeFile(file), "\"5,5\",\"30\",\"100\",\"10\"\r\n");
}

TEST_F(PodborApplyTest, HelpTopicByTabAndDefaults)
{
    F_podbor* f = Open();
    auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    for (const auto& [tab, topic] : { std::pair { 0, 2512 }, { 1, 2514 }, { 2, 2512 } }) {
        tabs->setCurrentIndex(tab);
        Click(f, "C_help");
        ASSERT_FALSE(services.Help->Topics.empty());
        EXPECT_EQ(services.Help->Topics.back().Number, topic) << tab;
    }

    S().Analysis.SchemeKey = "HorWell";
    S().Analysis.SchemeVariant = 2;
    Click(f, "C_defaultMoench");
    EXPECT_EQ(S().Solver.Values, (std::array<double, 5> { 1e-6, 1e-10, 1e-7, 30, 8 }));
    EXPECT_EQ(Find<QLineEdit>(f, "T_Moench(3)")->text().trimmed(), QStringLiteral("30"));

    // Default limits change the selected curves only.
    auto* list = Find<QListWidget>(f, "Lst_curve");
    auto* start = Find<QLineEdit>(f, "T_limit(0)");
    for (int i = 0; i < 3; ++i)
        list->item(i)->setSelected(i != 1);
    start->setText(QStringLiteral("3"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(start, &out);
    EXPECT_FLOAT_EQ(f->CurveStart()(1), 3.0f);
    for (int i = 0; i < 3; ++i)
        list->item(i)->setSelected(i == 1);
    Click(f, "C_Default");
    EXPECT_FLOAT_EQ(f->CurveStart()(1), 3.0f);
    EXPECT_FLOAT_EQ(f->CurveStart()(2), 0.01f);
    EXPECT_EQ(start->text(), QStringLiteral("0.01"));
}

// A test folder, or a program folder, that cannot be written: opening, Apply, OK, Save... and
// the option boxes say so in the interface language, keep the dialog open and change nothing.
TEST_F(PodborApplyTest, UnwritableFoldersAreReportedAndChangeNothing)
{
    Session& s = S();
    s.IsEnglish = false;
    s.Folders.TestFolder = test.path() + "gone/";
    s.Analysis.MethodName = "Line";
    const auto& messages = services.Messages->Messages;
    const auto lastNamed = [&](const char* file) {
        return !messages.empty() && !messages.back().English
            && messages.back().Text.Text(false).find(file) != std::string::npos
            && messages.back().Icon == platform::MessageIcon::Error;
    };
    F_podbor* f = Open(); // no "curve.at" yet: it cannot be made
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(lastNamed("curve.at")) << messages.back().Shown();

    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { app.path() + "curves.dat", "curves.dat", 1 });
    for (const char* button : { "C_apply", "C_OK", "C_Save" }) {
        SCOPED_TRACE(button);
        const size_t before = messages.size();
        Click(f, button);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_TRUE(lastNamed("curve.at")) << messages.back().Shown();
        ASSERT_EQ(F_podbor::Current(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->Running());
        EXPECT_TRUE(f->SaveFilePath().empty());
    }
    EXPECT_EQ(s.Analysis.MethodName, "Line");
    EXPECT_FALSE(platform::FileExists(app.path() + "calc.tm"));
    EXPECT_FALSE(platform::FileExists(app.path() + "curves.dat"));
    EXPECT_EQ(history, 0);

    // The option flags live in the program folder.
    delete f;
    s.Analysis.SchemeKey = "Line";
    f = Open();
    s.Folders.AppFolder = app.path() + "gone/";
    QCheckBox* isotrop = Find<QCheckBox>(f, "Ch_isotrop");
    ASSERT_TRUE(isotrop->isVisible() && isotrop->isEnabled());
    const size_t before = messages.size();
    isotrop->click();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_TRUE(lastNamed("isotrop.at")) << messages.back().Shown();
    EXPECT_FALSE(isotrop->isChecked());
    EXPECT_FALSE(s.Flags.Isotropic);
    EXPECT_TRUE(Find<QLineEdit>(f, "T_kz")->isEnabled());
}

// A program folder that cannot be written: the opening saves the observation zone from two
// lists; the user is told once, and the dialog opens laid out with the session's values.
TEST_F(PodborApplyTest, AnUnwritableProgramFolderIsToldOnceAtOpening)
{
    Session& s = S();
    s.Analysis.SchemeKey = "Theis";
    s.Params.Transmissivity = 250.0f;
    s.Folders.AppFolder = app.path() + "gone/";
    const auto& messages = services.Messages->Messages;
    F_podbor* f = Open();
    size_t zoneMessages = 0;
    for (const auto& m : messages)
        if (m.Text.Text(true).find("nlay.at") != std::string::npos)
            ++zoneMessages;
    EXPECT_EQ(zoneMessages, 1u);
    QComboBox* solvers = Find<QComboBox>(f, "Cmb_method");
    ASSERT_TRUE(solvers->isVisible());
    EXPECT_FALSE(solvers->currentText().isEmpty());
    EXPECT_EQ(Find<QLineEdit>(f, "T_km")->text(), QStringLiteral("250"));

    // Each later command still says so.
    Click(f, "C_apply");
    QCoreApplication::processEvents();
    EXPECT_GT(messages.size(), zoneMessages);
}

// An unconfined scheme's layout saves the isotropy and corrected-drawdown flags as it sets their
// boxes: with a program folder that cannot be written each file is told once and the dialog
// still opens whole, with its solvers, parameter boxes and option boxes.
TEST_F(PodborApplyTest, AnUnwritableProgramFolderLeavesTheUnconfinedDialogWhole)
{
    Session& s = S();
    s.Analysis.SchemeKey = "Unconf";
    s.Params.Transmissivity = 250.0f;
    s.Folders.AppFolder = app.path() + "gone/";
    const auto& messages = services.Messages->Messages;
    F_podbor* f = Open();
    for (const char* file : { "isotrop.at", "correctdd.at", "nlay.at" }) {
        size_t told = 0;
        for (const auto& m : messages)
            if (m.Text.Text(true).find(file) != std::string::npos)
                ++told;
        EXPECT_EQ(told, 1u) << file;
    }
    QComboBox* solvers = Find<QComboBox>(f, "Cmb_method");
    EXPECT_TRUE(solvers->isVisible());
    EXPECT_GT(solvers->count(), 1);
    EXPECT_FALSE(solvers->currentText().isEmpty());
    for (const char* box : { "T_km", "T_kz", "T_S", "T_Sy" })
        EXPECT_TRUE(Find<QLineEdit>(f, box)->isVisible()) << box;
    EXPECT_EQ(Find<QLineEdit>(f, "T_km")->text(), QStringLiteral("250"));
    for (const char* box : { "Ch_isotrop", "Ch_CorrectDD" })
        EXPECT_TRUE(Find<QCheckBox>(f, box)->isVisible()) << box;
}
