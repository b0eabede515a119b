#pragma once

// Fixture of the GUI tests of the plot window's modes (readouts, graphical methods) on the
// in-memory plot test: the plot over a data table of its own, the menu and command switches it
// asks for recorded, message boxes recorded.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QLabel>
#include <QTableView>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quelmora::testing {

class PlotOnTableTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The plot writes its curve styles into the test folder: a fresh one, not the working
        // folder the tests run in.
        PlotFixtureSession(app.path(), test.path()).IsEnglish = true;
        table.setModel(new plot::MainTableModel(&table));
    }
    void TearDown() override
    {
        plot.reset();
        GuiTest::TearDown();
    }

    // The links every such plot has: the data table, and the switches of menus and commands
    // recorded in menusOn and commands.
    PlotWindowLinks RecordingLinks()
    {
        PlotWindowLinks links;
        links.DataTable = &table;
        links.MenuEnableWork = [this](bool noMode) { menusOn.push_back(noMode); };
        links.EnableCommand
            = [this](const QString& name, bool on) { commands[name.toStdString()] = on; };
        return links;
    }
    // The plot made over the links, loaded, shown at 700 x 500 and settled.
    F_plot& Show(const PlotWindowLinks& links)
    {
        plot = std::make_unique<F_plot>(links);
        plot->Load(nullptr);
        plot->resize(700, 500);
        plot->show();
        Settle();
        return *plot;
    }
    void Key(int code, int shift = 0) { plot->KeyDown(code, shift); }
    QString Readout(const char* name) const
    {
        return plot->ValueWindow()->findChild<QLabel*>(name)->text();
    }

    TempFolder app;
    TempFolder test;
    platform::RecordingServices services;
    QTableView table;
    std::unique_ptr<F_plot> plot;
    std::vector<bool> menusOn;
    std::map<std::string, bool> commands;
};

} // namespace quelmora::testing
