// The plot window on its own, given what the main window gives it: no main window exists to be
// looked up, so whatever the window fills, opens or asks must be what it was handed.
#include "app/platform/appstate.h"
#include "app/plot/f_pict.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include <vector>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::SettleDeletingEachRound;
using quelmora::testing::TempFolder;

namespace {

int OpenPictures(const QMdiArea& area)
{
    int n = 0;
    for (const QMdiSubWindow* w : area.subWindowList())
        n += w->isVisible() ? 1 : 0;
    return n;
}

class PlotWindowLinksTest : public GuiTest
{
protected:
    TempFolder app;
};

} // namespace

TEST_F(PlotWindowLinksTest, ThePlotWindowUsesTheTableAreaFontsAndReportStateItIsGiven)
{
    // The curve file goes to the test's own folder, not to the working folder of the run.
    PlotFixtureSession(app.path(), app.path()).Analysis.PlotName = "s - lg(t)";

    QTableView table;
    table.setModel(new plot::MainTableModel(&table));
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<int> fontsAsked;
    bool reportInProgress = false;
    PlotWindowLinks links;
    links.DataTable = &table;
    links.SymbolFontFamily = [&](int index) -> std::optional<QString> {
        fontsAsked.push_back(index);
        return std::nullopt;
    };
    links.PictureArea = &area;
    links.ReportInProgress = [&] { return reportInProgress; };

    F_plot plot(links);
    plot.Load(nullptr);
    plot.Styles().SymbolFontIndex(2) = 5;
    plot.show();
    SettleDeletingEachRound();
    ASSERT_GE(plot.DrawCount(), 1);
    // Without a curve file every curve has the template's font, the first of the list.
    EXPECT_EQ(fontsAsked, (std::vector<int> { 0, 5, 0 })) << "one question per shown well";

    plot.FillMainTable();
    EXPECT_EQ(table.model()->index(0, 3).data().toString(), QStringLiteral("OW-3"));
    EXPECT_EQ(table.model()->index(3, 1).data().toString(), QStringLiteral("1.00"));

    plot.PreparePicture();
    SettleDeletingEachRound();
    EXPECT_EQ(OpenPictures(area), 1) << "the picture window opens in the area given";
    // While a report is being built it takes the picture from the clipboard: no window stays.
    reportInProgress = true;
    plot.PreparePicture();
    SettleDeletingEachRound();
    EXPECT_EQ(OpenPictures(area), 1);
}

// A picture window opened by a caller that gives it no caption of its own still has one in its
// title bar.
TEST_F(PlotWindowLinksTest, APictureWindowIsCaptionedPictureUntilItsCallerNumbersIt)
{
    QMdiArea area;
    QMdiSubWindow* sub = area.addSubWindow(new F_pict);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Picture"));
    sub->widget()->setWindowTitle(QStringLiteral("Plot 3"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Plot 3"));
}

// The corner cell names the time unit; an unknown unit leaves the name empty.
TEST(MainTable, CornerNamesTheTimeUnit)
{
    const std::pair<int, const char*> cases[]
        = { { 0, "t, seconds" }, { 3, "t, days" }, { 7, "t, " }, { -1, "t, " } };
    for (const auto& [unit, corner] : cases) {
        Session s;
        s.IsEnglish = true;
        s.TimeUnitIndex = static_cast<decltype(s.TimeUnitIndex)>(unit);
        plot::MainTableModel model;
        model.Fill(s);
        EXPECT_EQ(model.index(0, 0).data().toString(), QString::fromLatin1(corner)) << unit;
    }
}
