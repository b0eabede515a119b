// The areal model window on a 1366 x 768 screen as a window manager leaves it, in English and in
// Russian: whole in the document area with nothing under its status bar.
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/layoutcheck.h"

#include <QAbstractButton>
#include <QStatusBar>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

// A 1366 x 768 screen under a window manager: a desktop panel of 40 px along its foot and a title
// bar of 30 px over each window. The offscreen platform draws frames of 2 px only, so the main
// window is given the client area it has there maximised. (A main window as large as the whole
// screen leaves the document area 70 px taller than a user ever has it.)
constexpr int PanelHeight = 40;
constexpr int TitleBar = 30;
const QSize MainClient(1366, 768 - PanelHeight - TitleBar);

const bool SmallScreen = UseTestScreen({ 1366, 768 }, true);

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3 x %4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class AmodelScreenTest : public GuiTest
{
};

TEST_F(AmodelScreenTest, TheModelWindowFitsTheDocumentAreaWithItsExitButtonInSight)
{
    ASSERT_TRUE(SmallScreen);
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, MainClient);
        F_amodel* model = stage.Model();
        ASSERT_NE(model, nullptr);
        Settle();
        const QStringList faults = LayoutFaults(model) + WindowFaults(model);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // A window taller than the area is pressed into it: the side panel's last row, "Exit",
        // then slides under the status bar.
        auto* exitButton = model->findChild<QAbstractButton*>(QStringLiteral("C_exit"));
        const QRect exitRect(exitButton->mapTo(model, QPoint(0, 0)), exitButton->size());
        const int statusTop = model->findChild<QStatusBar*>(QStringLiteral("StatBar"))->y();
        EXPECT_LE(exitRect.bottom(), statusTop)
            << Text(exitRect) << ", status bar at " << statusTop;
        EXPECT_EQ(exitButton->text(), english ? QStringLiteral("Exit") : QStringLiteral("Выход"));
        stage.Services().Messages->Messages.clear();
    }
}

} // namespace
