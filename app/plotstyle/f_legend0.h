#pragma once

// The legend: a tool window with one row per well shown on the main plot, a sample of its line,
// circle and symbol in its curve style and its name. It redraws itself when activated or
// resized, stays on top, goes with the main window when that is minimised and closes with the
// plot window.

#include "app/platform/picturebox.h"

#include <QWidget>

namespace quelmora {

class F_plot;

class F_Legend0 final : public QWidget
{
    Q_OBJECT

public:
    // The one legend, made at the first call, shown and drawn; null without a plot window.
    static F_Legend0* Show();
    static F_Legend0* Current();

    F_Legend0(F_plot* plot, QWidget* parent);

    // Pixel place of a world point: x from -0.25 to 2, y from 0 to the row count downwards.
    float Xgraph(float x) const;
    float Ygraph(float y) const;
    int RowCount() const { return m_count; }
    platform::PictureBox* Picture() const { return m_legend; }
    // Caption, background, styles and rows anew, then the drawing.
    void Activate();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title in the language of the moment.
    void SetTitle();
    void DrawLegend();

    F_plot* m_plot;
    platform::PictureBox* m_legend = nullptr;
    int m_count = 0;
};

} // namespace quelmora
