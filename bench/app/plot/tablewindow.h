#pragma once

// The windows of the plot benchmarks that work the main data table: a main window holding the
// table, and a plot window over it as the program's main window shows one.

#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"

#include <QMainWindow>
#include <QTableView>

#include <memory>

namespace quelmora::bench {

// The main window with a table of the main table's model as its central widget, shown and
// registered as the program's main window; the table.
inline QTableView* ShowTableMainWindow(QMainWindow& main)
{
    auto* grid = new QTableView(&main);
    grid->setModel(new plot::MainTableModel(grid));
    main.setCentralWidget(grid);
    main.show();
    platform::SetMainWindow(&main);
    return grid;
}

// A plot window of the session's plot over the table: 640 x 480 pixels, shown, drawn and its table
// filled.
inline std::unique_ptr<F_plot> ShowPlotOverTable(QTableView* grid)
{
    PlotWindowLinks links;
    links.DataTable = grid;
    auto plot = std::make_unique<F_plot>(links);
    plot->resize(640, 480);
    plot->CreatePlot();
    plot->show();
    plot->RedrawPlot();
    plot->FillMainTable();
    return plot;
}

} // namespace quelmora::bench
