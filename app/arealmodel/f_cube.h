#pragma once

// "3D view": the grid results of the map in parallel projection, one time layer at a time. The
// picture is painted in software from the list of primitives of the layer (the same code on
// every platform, offscreen included). A slider picks the layer, an animation runs through the
// layers one per tick of a zero-interval timer (Esc stops it, closing ends it after the frame it
// is drawing), and the picture goes to a new picture window and the clipboard or to a bitmap
// file. The options dialog F_opt3D holds the settings; the view reads it at every redraw.
#include "app/arealmodel/cubescene.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QSlider;

namespace quelmora {

class F_amodel;
class F_Amgrid;
class F_opt3D;
namespace platform {
class PictureBox;
}

// Paints the primitives of a layer onto a picture whose whole area holds the box: picture
// points are scaled to the picture's width and height independently, y upwards.
void PaintCubeScene(QImage& picture, const std::vector<amodel::CubePrimitive>& scene,
    const amodel::CubeBox& box, const QColor& back);

class F_cube final : public QWidget
{
    Q_OBJECT

public:
    // The view of the map's grid results, opened once (a second call shows the open one); null
    // when the map shows no complete results.
    static F_cube* Show(F_amodel* map);
    // The open view, or null.
    static F_cube* Opened();

    // Redraws the layer shown with the options in force.
    void Slice_3d();
    // Takes the value limits, angles, box sizes and the grid, colour and inactive-block flags
    // from the options dialog.
    void MakeChange();

    void C_option_Click();
    void C_Picture_Click();
    void C_psave_Click();
    void C_animat_Click();
    void C_cncl_Click();

    // 0 while an animation may run, 1 after Esc, 2 while the window is closing.
    uint8_t StopRequest = 0;
    bool Running() const { return m_tick.isActive(); }
    int Layer() const { return m_layer; }
    F_amodel* Map() const;
    int TimeCount() const;
    int GridNx() const { return m_nx; }
    int GridNy() const { return m_ny; }
    double ModelLength() const;
    double ModelWidth() const;
    // The primitives and the picture of the last redraw.
    const std::vector<amodel::CubePrimitive>& Scene() const { return m_scene; }
    const QImage& Picture() const;
    // Pictures put into picture windows by every view so far.
    static int PictureCount();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Slider_Scroll(int value);

private:
    explicit F_cube(F_amodel* map);
    bool Form_Load();
    void Form_Activate();
    void FindValueRange();
    void ShowLayerTime();
    void Layout();
    void RunTick();
    void EndRun();
    void ReleaseOptions();
    std::vector<amodel::CubeWell> LoadWells3D(bool pumping, bool observation) const;
    F_Amgrid* Grid() const;
    QWidget* Frame();

    QPointer<F_amodel> m_map;
    QPointer<F_opt3D> m_options;
    QTimer m_tick;
    int m_next = 0; // the layer the running animation draws next
    int m_nx = 1, m_ny = 1;
    int m_layer = 0;
    float m_vmin = 0, m_vmax = 0;
    amodel::CubeOptions m_state; // what MakeChange took
    std::vector<amodel::CubePrimitive> m_scene;
    QImage m_picture;
    bool m_closing = false;

    QAbstractButton *m_option = nullptr, *m_pictureButton = nullptr, *m_psave = nullptr,
                    *m_animat = nullptr, *m_cncl = nullptr;
    QSlider* m_slider = nullptr;
    QWidget* m_frame = nullptr; // P_3d
    platform::PictureBox* m_surface = nullptr; // P_3d0
    QLineEdit* m_time = nullptr;
};

} // namespace quelmora
