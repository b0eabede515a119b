// The main plot as a user of a new installation meets it: opened by the program on the sample
// test and as a new plot of a variable-rate test, with the main window filling a laptop's screen
// (1366 x 768) and a desktop's (1600 x 1100), in English and in Russian. Wherever the plot shows
// its tick labels it shows its axis titles, on screen, from the moment it opens.
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotprefs.h"
#include "core/text/freeformat.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>

#include <filesystem>
#include <string>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

namespace fs = std::filesystem;

constexpr QSize MainSizes[] = { { 1366, 768 }, { 1600, 1100 } };

QString RectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Pixels of the rectangle that differ from the plot's back colour.
int Ink(const QImage& shot, const QRect& r, QRgb ground)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (shot.valid(x, y) && shot.pixel(x, y) != ground)
                ++n;
    return n;
}

// What is wrong with the axis titles as the plot shows them now: the X title label shown whole
// inside the X axis picture with its text and its ink, the Y title's ink in its column of the Y
// axis picture, no caption line beside them; all only where the tick labels show.
QStringList TitleFaults(F_plot* plot, const QString& xTitle, const QString& yTitle)
{
    QStringList faults;
    auto* pictB = plot->findChild<QWidget*>(QStringLiteral("PictB"));
    auto* pictX = plot->findChild<QWidget*>(QStringLiteral("PictX"));
    auto* pictX0 = plot->findChild<QWidget*>(QStringLiteral("PictX0"));
    auto* pictY = plot->findChild<QWidget*>(QStringLiteral("PictY"));
    if (!pictB || !pictX || !pictX0 || !pictY)
        return { QStringLiteral("no plot pictures") };
    const QImage shot = pictB->grab().toImage();
    // The top left corner holds no label: the plot's back colour.
    const QRgb ground = shot.pixel(0, 0);
    // The first tick label stands in the corner piece left of the X axis picture.
    if (Ink(shot, pictX0->geometry(), ground) == 0)
        return {}; // no tick labels, nothing to title
    const QString size = QStringLiteral(" (plot %1 x %2)").arg(plot->width()).arg(plot->height());
    if (!plot->PlotSettings().AxisTitle)
        faults << QStringLiteral("\"Show axis title\" is off") + size;
    if (!plot->CaptionLabel()->text().isEmpty())
        faults << QStringLiteral("a caption line beside the titles: ")
                + plot->CaptionLabel()->text();

    QLabel* x = plot->TitleXLabel();
    const QRect xRect(x->mapTo(pictB, QPoint(0, 0)), x->size());
    if (x->text() != xTitle)
        faults << QStringLiteral("X title \"%1\", not \"%2\"").arg(x->text(), xTitle);
    if (!x->isVisible())
        faults << QStringLiteral("X title hidden") + size;
    else if (!pictX->geometry().contains(xRect) || x->height() < x->sizeHint().height())
        faults << QStringLiteral("X title at %1, cut by the X axis picture %2")
                      .arg(RectText(xRect), RectText(pictX->geometry()))
                + size;
    else if (Ink(shot, xRect, ground) == 0)
        faults << QStringLiteral("X title not painted at %1").arg(RectText(xRect)) + size;

    if (QString::fromStdString(plot->TitleYText()) != yTitle)
        faults << QStringLiteral("Y title \"%1\", not \"%2\"")
                      .arg(QString::fromStdString(plot->TitleYText()), yTitle);
    QLabel* y = plot->TitleYLabel();
    const QRect yColumn(
        pictY->x() + y->x(), pictY->y(), QFontMetrics(y->font()).height(), pictY->height());
    if (Ink(shot, yColumn, ground) == 0)
        faults << QStringLiteral("Y title not painted in its column %1").arg(RectText(yColumn))
                + size;
    return faults;
}

F_plot* ShownPlot() { return qobject_cast<F_plot*>(ShownForm(QStringLiteral("F_plot"))); }

// The plot checked at its opening size, then with its window made small and large again.
void CheckTitles(const QString& xTitle, const QString& yTitle)
{
    F_plot* plot = ShownPlot();
    ASSERT_NE(plot, nullptr) << ShownForms().toStdString();
    QStringList faults = TitleFaults(plot, xTitle, yTitle);
    EXPECT_TRUE(faults.isEmpty()) << "at opening: " << faults.join('\n').toStdString();
    QWidget* frame = plot->parentWidget();
    const QSize opening = frame->size();
    for (const QSize size : { QSize(360, 260), QSize(900, 640), opening }) {
        frame->resize(size);
        Settle();
        faults = TitleFaults(plot, xTitle, yTitle);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

class PlotOpeningTest : public GuiTest
{
};

} // namespace

// A new installation's settings are those the Settings dialog writes when it finds none, so the
// plot and the dialog agree from the start (axis titles shown).
TEST_F(PlotOpeningTest, NewSettingsAreTheSettingsDialogsDefaults)
{
    const std::string defaults = std::string(QUELMORA_RESOURCES) + "defaults/";
    const plotstyle::PlotPreferences p;
    EXPECT_EQ(text::ReadTextFile(defaults + "prefer.opn"), plotstyle::WritePreferFile(p));
    EXPECT_EQ(text::ReadTextFile(defaults + "info.opn"), plotstyle::WriteInfoFile(p));
    EXPECT_EQ(text::ReadTextFile(defaults + "delpoint.opn"), plotstyle::WriteDelPointFile(p));
}

TEST_F(PlotOpeningTest, TheSamplePlotShowsItsAxisTitlesFromTheStart)
{
    for (const QSize main : MainSizes)
        for (const bool english : { true, false }) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3")
                             .arg(main.width())
                             .arg(main.height())
                             .arg(english ? "English" : "Russian")
                             .toStdString());
            FormStage stage(english, QUELMORA_RESOURCES, main);
            CheckTitles(QStringLiteral("lg(t)"), english ? QStringLiteral("s, m") : "s, м");
            stage.Services().Messages->Messages.clear();
        }
}

// A variable-rate test opened, then Choose > Plot... "(s / Q) - lg(t')" and OK.
TEST_F(PlotOpeningTest, ANewPlotOfAVariableRateTestShowsItsAxisTitles)
{
    for (const QSize main : MainSizes)
        for (const bool english : { true, false }) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3")
                             .arg(main.width())
                             .arg(main.height())
                             .arg(english ? "English" : "Russian")
                             .toStdString());
            FormStage stage(english, QUELMORA_RESOURCES, main);
            TempFolder test;
            for (const auto& entry :
                fs::directory_iterator(std::string(QUELMORA_RESOURCES) + "sample2"))
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), test.path() + entry.path().filename().string());
            stage.Main().Load(test.path() + "sample2.oat");
            Settle();
            stage.Trigger("Mch_choise(0)");
            QWidget* choise = ShownForm(QStringLiteral("F_choise"));
            ASSERT_NE(choise, nullptr) << ShownForms().toStdString();
            QAbstractButton* kind = nullptr;
            for (auto* b : choise->findChildren<QAbstractButton*>())
                if (b->objectName().startsWith(QLatin1String("Op_plot("))
                    && b->text() == QLatin1String("(s / Q) - lg(t')"))
                    kind = b;
            ASSERT_NE(kind, nullptr);
            ASSERT_TRUE(kind->isEnabled());
            kind->click();
            stage.Click(choise, "C_OK");
            ASSERT_EQ(platform::AppSession().Analysis.PlotName, "(s / Q) - lg(t')");
            CheckTitles(QStringLiteral("lg(t')"), QStringLiteral("s / Q"));
            stage.Services().Messages->Messages.clear();
        }
}
