// The main window's hooks of the small plots, the curve style dialog and the legend.
#include "app/plot/f_plot.h"
#include "app/plotstyle/f_axis.h"
#include "app/plotstyle/f_legend0.h"
#include "app/plotstyle/f_line.h"
#include "app/plotstyle/f_plot_v.h"
#include "app/plotstyle/f_prefer.h"
#include "app/plotstyle/f_text.h"
#include "mf.h"

#include <QMdiSubWindow>

namespace quelmora {

// The hooks that work on a plot ask F_plot::Current() when they run, not when they are assigned
// here. They can therefore be filled before a test is open, and while no plot is current they do
// nothing.
void MF::FillAppearanceHooks()
{
    m_hooks.MakeNewForm = [this](const QString& kind) {
        // Half the main plot window; the design size of the window without one.
        QSize size(423, 309);
        // The QPointer turns null once the plot window is gone, and a plot without a parent has no
        // frame to measure; both cases keep the 423 x 309 above. A frame of 1000 x 700 gives a
        // small plot of 500 x 350.
        if (m_plot && m_plot->parentWidget())
            size = m_plot->parentWidget()->size() / 2;
        F_plot_v::MakeNewForm(m_mdi, kind, size);
    };
    m_hooks.ShowCurveDialog = [] {
        if (F_plot::Current())
            F_line::Show();
    };
    m_hooks.ShowLegend = [] { F_Legend0::Show(); };
    m_hooks.ShowPreferences = [] { F_prefer::Open(); };
    // "Plot title...": the caption in the caption dialog.
    m_hooks.ShowCaptionDialog = [] {
        if (F_plot* plot = F_plot::Current())
            F_text::Instance().Edit(plot->CaptionLabel());
    };
    m_hooks.ShowAxisDialog = [] {
        // Passing the dialog's own current tab index back to it opens it on the tab it already
        // stands on.
        if (F_plot::Current())
            F_axis::Instance().ShowTab(F_axis::Instance().Tabs()->currentIndex());
    };
    m_hooks.AxesDefault = [](int index) {
        if (F_plot::Current())
            F_axis::Instance().AxesDefault(index);
    };
    m_hooks.SaveProjectAxisCancel = [] {
        if (F_plot::Current())
            F_axis::Instance().SaveProjectAxisCancel();
    };
    m_hooks.LoadProjectAxisCancel = [] {
        if (F_plot::Current())
            F_axis::Instance().LoadProjectAxisCancel();
    };
    m_hooks.LoadAxisState = [](const std::array<std::string, 6>& texts) {
        if (F_plot::Current()) {
            // The six texts must be in the dialog before Apply runs, as Apply draws with what the
            // dialog holds; the other way round the plot would be drawn with the earlier limits.
            F_axis::Instance().LoadAxisState(texts);
            F_axis::Instance().C_apply_Click();
        }
    };
}

void MF::AddAppearanceLinks(PlotWindowLinks& links)
{
    links.ShowAxisDialog = [](int tab) { F_axis::Instance().ShowTab(tab); };
    links.ApplyAxes = [] { F_axis::Instance().C_apply_Click(); };
    links.LoadAxisFonts = [] { F_axis::PlotWindowLoading(); };
    links.LoadTextFonts = [] { F_text::LoadFontText(F_plot::Current()); };
    links.EditLabel = [](QLabel* label) { F_text::Instance().Edit(label); };
    links.ShowCaptionDialog = [] {
        if (F_plot* plot = F_plot::Current())
            F_text::Instance().Edit(plot->TitleYLabel());
    };
    links.ShowCurveDialog = [this] {
        // The hook is looked up at each call, so one replaced later through Hooks() takes effect
        // here too. Calling an empty std::function would throw std::bad_function_call.
        if (m_hooks.ShowCurveDialog)
            m_hooks.ShowCurveDialog();
    };
}

} // namespace quelmora
