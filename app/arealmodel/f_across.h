#pragma once

// "Profile": a vertical section of the areal model along the block chain of the result plot's
// distance profile. It draws the layers of "layer.am", the static level, the computed level of
// one time layer of the open block results file, and the pumping and observation wells on the
// chain or, projected, beside it; a slider picks the time layer, the mouse gives depth, head and
// drawdown, and a measuring line works with the distance window. The result plot hides itself
// while the profile is open and comes back when it closes.
#include "app/arealmodel/planeedit.h"
#include "app/arealmodel/profileview.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolButton;

namespace quelmora {

class F_Adist;
class F_amodel;
class F_aplot;
namespace platform {
class PictureBox;
}

class F_aCross final : public QWidget
{
    Q_OBJECT

public:
    // Hides the result plot, closes an earlier profile and shows a new one over the plot's chain.
    static F_aCross* Show(F_aplot* plot, F_amodel* map);
    // The open profile, if any.
    static F_aCross* Current();
    ~F_aCross() override;

    void DrawProfile();
    // Depth of the computed level at chain row r (1..n) for the slider's time layer; nothing
    // when the results file is not open or does not hold the record.
    std::optional<float> ProfileLevelDepth(int r) const;
    // The chain row where a well at (x, y) from the model origin is drawn (row 0: not drawn).
    amodel::ProfileWellPlace LocateWellOnProfile(float x, float y) const;

    const amodel::ProfileLayers& Layers() const { return m_layers; }
    const std::vector<amodel::ProfileBlock>& Chain() const { return m_chain; }
    float ChainLength() const;
    platform::PictureBox* Picture() const { return m_picture; }
    QSlider* Slider() const { return m_slider; }
    // Wells drawn by the last redraw: chain row, offset, kind (1 pumping, 0 observation),
    // projected.
    struct DrawnWell
    {
        amodel::ProfileWellPlace place;
        int kind = 1;
    };
    const std::vector<DrawnWell>& DrawnWells() const { return m_drawn; }

    void P_cross_MouseMove(int buttons, int shift, double x, double z);
    void P_cross_MouseDown(int button, int shift, double x, double z);
    void C_distance_Click();
    void C_cncl_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Ch_Projection_Click();
    void Slider_Scroll();

private:
    F_aCross(F_aplot* plot, F_amodel* map);
    void BuildControls();
    void Form_Load();
    void Form_Activate();
    void LoadSectionLayers();
    void DrawComputedLevel();
    void DrawProfileWells();
    void DrawWellLine(const amodel::ProfileWellPlace& place, int kind);
    void ShowTime();
    void DefDistance(float x, float z, int button, int shift);

    QPointer<F_aplot> m_plot;
    QPointer<F_amodel> m_map;
    QPointer<F_Adist> m_dist;
    amodel::ProfileLayers m_layers;
    std::vector<amodel::ProfileBlock> m_chain;
    std::vector<float> m_distance; // column 1 of each chain row
    std::vector<DrawnWell> m_drawn;
    amodel::DistanceLine m_distLine;

    QCheckBox *m_showPw = nullptr, *m_showOw = nullptr, *m_projection = nullptr;
    QRadioButton* m_op[2] = {};
    QLineEdit* m_time = nullptr;
    QLabel *m_timeLabel = nullptr, *m_coord = nullptr;
    QSlider* m_slider = nullptr;
    platform::PictureBox* m_picture = nullptr;
    QToolButton *m_distanceButton = nullptr, *m_cancel = nullptr;
};

} // namespace quelmora
