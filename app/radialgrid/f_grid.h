#pragma once

// The radial grid window: the R-Z grid of the external multilayer model as coloured cells with
// the well column beside it, and below them a panel of picture buttons, boxes and lists. Every
// edit of a parameter's values goes to its working copy ("head.bi" for "head.bin") and reaches
// the parameter file only through Save; closing the window removes the working copies.

#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/planeedit.h"
#include "app/platform/picturebox.h"
#include "app/radialgrid/gridgeometry.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTemporaryDir;

namespace quelmora {

class UpDown;

// What the window gets from its opener. The animation and the post-processor of the external
// model's results attach through the hooks; a button whose hook is empty stays disabled.
struct GridLinks
{
    std::string ModelFolder; // the folder holding "rz.kas", ending with "/"
    std::string AppFolder; // where "timefile.del" goes
    QMdiArea* PictureArea = nullptr; // where picture windows open
    // The main window's toolbar, disabled while this window is active.
    std::function<void(bool enabled)> SetToolbarEnabled;

    std::function<void()> ShowAnimation;
    std::function<void()> ShowPost;
    // The time index chosen in the post-processor window (its list entries 7..9).
    std::function<int()> PostTimeIndex;
};

class F_gclass;
class F_ggraph;
class F_glegend;
class F_gmesh;
class F_gmodify;
class F_gtrace;

class F_grid final : public QWidget
{
    Q_OBJECT

public:
    // Opens the grid of links.ModelFolder. A missing, short or malformed "rz.kas" or "well.kas",
    // or a parameter file that cannot be made, gives null after a message naming the file and
    // the line. A folder that cannot be written (the shipped sample of an installed program)
    // opens read-only: the working copies, and the zero values of a parameter without a file,
    // live in a private scratch folder removed with the window, and Save says that nothing can
    // be saved there.
    static F_grid* Open(GridLinks links, QWidget* parent = nullptr);
    ~F_grid() override;

    // Public operations of the companion windows.
    void element();
    void minmax();
    void key(int keyCode);
    void redraw();
    void Form_Resize();
    void Form_Activate();
    // New block sizes (columns 1..NR) and thicknesses listed from the top layer down.
    void MakeRadialGrid(const std::vector<float>& dx, const std::vector<float>& dzFromTop);
    // The same from the size columns of the mesh window's tables.
    void MakeRadialGrid();
    // Passes every cell record of the shown time layer to `change` and writes back those it
    // returns into the working copy (a failed write is reported); the caller redraws. The number
    // of records written.
    int64_t ChangeCells(
        const std::function<std::optional<radialgrid::BlockRecord>(const radialgrid::BlockRecord&)>&
            change);
    void TakeVal(int t);
    void Save_YesNo() { m_changed = true; }
    void SaveClass();
    void GoToCell(int column, int layer);
    // The window as it is first laid out: the panel's width and three times its height.
    QSize sizeHint() const override;

    // State, for the companion windows and tests.
    const radialgrid::RadialGrid& Grid() const { return m_grid; }
    const radialgrid::WellFlags& Flags() const { return m_flags; }
    const radialgrid::BlockFile& WorkingCopy() const { return m_work; }
    radialgrid::ViewWindow View() const { return m_view; }
    radialgrid::Cell CurrentCell() const { return { m_col, m_lay }; }
    bool ChangedFlag() const { return m_changed; }
    uint32_t PaintColour() const { return m_paint; }
    float EntryValue() const { return m_entry; }
    int TimeIndex() const { return m_time; }
    const std::string& ParameterKey() const { return m_key; }
    const std::string& ParameterFile() const { return m_file; }
    bool UniformR() const { return m_uniformR; }
    bool UniformZ() const { return m_uniformZ; }
    bool ReadOnly() const { return m_readOnly; }
    radialgrid::BlockRecord CurrentRecord() const;
    platform::PictureBox* P_mesh() const { return m_mesh; }
    platform::PictureBox* P_well() const { return m_well; }
    F_Adist* DistanceDialog() const { return m_dist; }
    // The companion windows, once their buttons (or a double click) made them.
    F_gclass* ClassesWindow() const;
    F_glegend* LegendWindow() const;
    F_ggraph* GraphWindow() const;
    F_gmesh* MeshWindow() const;
    F_gtrace* TraceWindow() const;
    F_gmodify* ModifyWindow() const;

    // The pointer on the mesh in drawing units (button 1 left, 2 right; shift 1 Shift, 2 Ctrl,
    // 4 Alt), as the picture box reports it.
    void P_mesh_MouseDown(int button, int shift, double x, double z);
    void P_mesh_MouseMove(int button, int shift, double x, double z);
    void P_mesh_MouseUp(int button, int shift, double x, double z);
    void P_mesh_KeyDown(int keyCode, int shift);
    void P_mesh_DblClick();
    void P_well_MouseDown(int button, int shift, double x, double z);
    // A press on a well-flag box before it toggles.
    void Ch_well_MouseDown(int index, int button, int shift);

public slots:
    // True when the files were written.
    bool C_save_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_import_Click();
    void C_datfile_Click();
    void C_picture_Click();
    void C_psave_Click();
    void C_undo_Click();
    void C_allselect_Click();
    void C_color_Click();
    void C_picker_Click();
    void C_zoom_Click(int index);
    void C_move_Click(int index);
    void C_MinMax_Click(int index);
    void C_distance_Click();
    void C_class_Click();
    void C_legenda_Click();
    void C_graph_Click();
    void C_mesh_Click();
    void C_trace_Click();
    void C_modify_Click();
    void C_animat_Click();
    void C_post_Click();

signals:
    // The window is closing: its files are closed and the working copies removed.
    void Unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Cmb_par_Click(int index);
    void Ch_view_Click(int index);
    void Ch_grid_Click();
    void Ch_copy_Click();
    void Ch_well_Click(int index);
    void T_memo_LostFocus();
    void T_nx_Apply();
    void T_nz_Apply();
    void T_dx_Apply();
    void T_dz_Apply();

private:
    explicit F_grid(GridLinks links, QWidget* parent);
    bool Load();
    void BuildControls();
    void BuildPanel();
    // The parameter switch: "Save changes?" when changed, then a fresh working copy.
    bool OpenParameter();
    void CloseWindow();
    void DescribeParameter();
    // The captions, tooltips and parameter list in the language of the session.
    void SetLanguageTexts();
    void OpenWorkingCopy();
    // Where the working copies go: the model folder, or the scratch folder of a read-only one.
    std::string WorkFolder() const;
    std::string WorkingPath() const;
    // The stored values of the selected parameter: its file in the model folder, or in a
    // read-only folder without that file, the zero values made in the scratch folder.
    std::string ParameterPath() const;

    // Drawing.
    void DrawMeshCell(int column, int layer, float x, float z, uint32_t colour);
    void DrawWellLayer(int layer, float z, uint32_t colour);
    void DrawWellColumn();
    void UnmarkCell();
    void MoveToColumn();
    void MoveToLayer();
    void ShowCellBoxes();
    void ShowWellFlags();
    void ShowReadout(double x, double z);
    void SelectAt(double x, double z);
    QColor ButtonFace() const;
    void ShowPaintColour();

    // Cell values of the working copy.
    int64_t RecordOf(int column, int layer) const;
    void PaintCurrentCell();
    void ReportFileError(const std::exception& error);
    bool WriteGuarded(const std::function<void()>& write);

    void SetDistancePoint(double x, double z, int button, int shift);
    bool DistanceShown() const;
    void SetDragRectangle(const radialgrid::DragRectangle& r, bool visible);
    F_gtrace* EnsureTraceWindow();
    // Elements of the line array `Line_point` on the mesh, element 0 included.
    int LinePointCount() const;
    void CloseCompanions();

    GridLinks m_links;
    radialgrid::RadialGrid m_grid;
    radialgrid::WellFlags m_flags;
    radialgrid::BlockFile m_work; // the working copy of the selected parameter
    radialgrid::ViewWindow m_view;
    float m_xfull = 1.0f, m_zfull = 1.0f;
    int m_col = 1, m_lay = 1;
    float m_x0 = 0.0f, m_z0 = 0.0f; // lower-left corner of the current cell, drawing units
    bool m_uniformR = true, m_uniformZ = true;
    uint32_t m_paint = radialgrid::DefaultPaintColour;
    float m_entry = 0.0f;
    bool m_changed = false;
    int m_time = 0;
    std::string m_key, m_file;
    int m_pictures = 0;
    bool m_loading = false;
    bool m_closed = false;
    bool m_readOnly = false;
    std::unique_ptr<QTemporaryDir> m_scratch; // the working files of a read-only folder
    // The drag of a Shift (fill) or Alt (zoom) press; the fill's start cell is kept here.
    enum class Drag { None, Fill, Zoom } m_drag = Drag::None;
    float m_pressX = 0.0f, m_pressZ = 0.0f;
    radialgrid::Cell m_fillStart;
    radialgrid::DragRectangle m_rect;
    bool m_wellPressSeen = false;
    bool m_captionsEnglish = true; // the language the window was last fitted to
    amodel::DistanceLine m_distLine;
    QPointer<F_Adist> m_dist;
    QPointer<F_gclass> m_classes;
    QPointer<F_glegend> m_legend;
    QPointer<F_ggraph> m_graph;
    QPointer<F_gmesh> m_meshWindow;
    QPointer<F_gtrace> m_trace;
    QPointer<F_gmodify> m_modify;

    platform::PictureBox* m_mesh = nullptr; // P_mesh
    platform::PictureBox* m_well = nullptr; // P_well
    QGroupBox* m_frame = nullptr; // Frame
    QComboBox* m_par = nullptr; // Cmb_par
    QLineEdit* m_value = nullptr; // T_value
    QLineEdit* m_memo = nullptr; // T_memo
    QLabel* m_name = nullptr; // L_name
    QLineEdit* m_nx = nullptr; // T_nx
    QLineEdit* m_nz = nullptr; // T_nz
    QLineEdit* m_dx = nullptr; // T_dx
    QLineEdit* m_dz = nullptr; // T_dz
    UpDown* m_upDnX = nullptr; // UpDnX
    UpDown* m_upDnZ = nullptr; // UpDnZ
    QLabel* m_lx = nullptr; // L_x
    QLabel* m_lz = nullptr; // L_z
    QLabel* m_buffer = nullptr; // L_buffer
    std::array<QCheckBox*, 5> m_wellBoxes {}; // Ch_well(1..4)
    std::array<QCheckBox*, 2> m_viewBoxes {}; // Ch_view(0..1)
    QCheckBox* m_gridBox = nullptr; // Ch_grid
    QPushButton* m_copy = nullptr; // Ch_copy, a picture check box
    QPushButton* m_color = nullptr; // C_color
    QPushButton* m_picker = nullptr; // C_picker
};

} // namespace quelmora
