#pragma once

// Every entry point of the windows still to come filled with a no-op, so that a test sees the
// main window's commands as the menu rules enable them.
#include "app/main/mf.h"

namespace quelmora::testing {

inline void FillEveryHook(MF& mf)
{
    MainWindowHooks& h = mf.Hooks();
    const auto none = [] {};
    h.MakeNewForm = [](const QString&) {};
    h.AxesDefault = [](int) {};
    h.ShowDigitizer = [](const std::string&) {};
    for (auto* hook : { &h.ShowPreferences, &h.ShowCaptionDialog, &h.ShowLegend, &h.ShowAxisDialog,
             &h.ShowCurveDialog, &h.MenuLines, &h.ShowSlugLine, &h.ShowBisect, &h.ShowUcode,
             &h.ShowDataCorrection, &h.ShowStepFunction, &h.OverlayRates, &h.CreateWordReport,
             &h.CreateExcelPlot, &h.ShowModelCreation })
        *hook = none;
}

} // namespace quelmora::testing
