#pragma once

// "Model dimensions": the size, origin, layers and head of the open model (read-only), the
// cross-section settings (its share of the window, direction, line and grid block) that Apply
// hands to the model window, and the boundary-line settings with their thumbnail.
#include "app/arealmodel/boundgeom.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quelmora {

class F_amodel;
class UpDown;
struct SectionBlocks;

namespace platform {
class PictureBox;
}

class F_Alayer final : public QDialog
{
    Q_OBJECT

public:
    // Loads the dialog (its boxes from the model files) without showing it.
    explicit F_Alayer(F_amodel* model, QWidget* parent = nullptr);
    // Loads and shows it modally by convention.
    static F_Alayer* Show(F_amodel* model);

    void DrawBound();
    void FileBoundary();
    void C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_option_Click();
    void C_Model_Click();
    void C_adjust_Click();
    // A click on the thumbnail at (x, y) in model coordinates.
    void P_VertHor_MouseDown(double x, double y);
    // An end of the boundary line placed on the plane: 1 the first end, 2 the second.
    void BoundaryEnd(int end, float x, float y);

    int BoundType = 0;
    QTabWidget* Tabs() const { return m_tabs; }
    QLineEdit* Box(const char* name) const;
    platform::PictureBox* Thumbnail() const { return m_vertHor; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { C_cncl_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadLayerSettings();
    void ResetBoundType();
    void SyncCrossSection();
    // The direction chosen while grid results are shown: the block's range and value follow the
    // grid-run window's grid.
    void Op_cross_Click();
    // The grid-run window's blocks for the chosen direction, while its results are shown.
    std::optional<SectionBlocks> SectionGrid() const;
    // The section block's largest value: the blocks across the section.
    int SectionBlockCount();
    void ShowHeadInfo();
    void ScaleVertHor();
    amodel::ModelRect Rect() const;
    void LeaveBox(QLineEdit* box);
    void ChangeBox(QLineEdit* box);
    void CloseSteps();

    QPointer<F_amodel> m_model;
    QTabWidget* m_tabs = nullptr;
    std::array<QLineEdit*, 6> m_lay {};
    std::array<QPushButton*, 6> m_col {};
    std::array<QLabel*, 6> m_type {};
    std::array<QPushButton*, 5> m_colB {};
    std::array<QRadioButton*, 2> m_opCross {};
    UpDown* m_blockUpDown = nullptr;
    QCheckBox* m_lineVisible = nullptr;
    QPushButton* m_colPlane = nullptr;
    QLabel* m_info = nullptr;
    platform::PictureBox* m_vertHor = nullptr;
    bool m_closed = false;
};

} // namespace quelmora
