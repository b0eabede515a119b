// The main window's hooks of the small plots, the curve style dialog and the legend.
#include "app/plot/f_plot.h"
#include "app/plotstyle/f_legend0.h"
#include "app/plotstyle/f_line.h"
#include "app/plotstyle/f_plot_v.h"
#include "mf.h"

#include <QMdiSubWindow>

namespace quelmora {

void MF::FillAppearanceHooks()
{
    m_hooks.MakeNewForm = [this](const QString& kind) {
        // Half the main plot window; the design size of the window without one.
        QSize size(423, 309);
        if (m_plot && m_plot->parentWidget())
            size = m_plot->parentWidget()->size() / 2;
        F_plot_v::MakeNewForm(m_mdi, kind, size);
    };
    m_hooks.ShowCurveDialog = [] {
        if (F_plot::Current())
            F_line::Show();
    };
    m_hooks.ShowLegend = [] { F_Legend0::Show(); };
}

} // namespace quelmora
