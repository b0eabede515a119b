#pragma once

// "Analytical model": the child window of the main window that shows one areal model. The plane
// (the model rectangle seen from above, with the underlay, the wells, the calculation centre and
// the lines of the tools) lies over the cross-section; a side panel of icon buttons and a status
// bar of seven panels go with them. The window owns the model state, loads it from the model
// folder, redraws on every resize and offers the operations the model's dialogs call after they
// rewrote the model's files.
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/blockfile.h"
#include "app/arealmodel/boundgeom.h"
#include "app/arealmodel/contourmap.h"
#include "app/arealmodel/gridrun.h"
#include "app/arealmodel/maplabels.h"
#include "app/arealmodel/modeltotest.h"
#include "app/arealmodel/pit.h"
#include "app/arealmodel/planeedit.h"
#include "app/arealmodel/pointcalc.h"
#include "app/arealmodel/regionalflow.h"
#include "app/platform/picturebox.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QStatusBar;

namespace quelmora {

class F_Adist;
class F_aIsoln;
class F_Amgrid;
class F_aplot;
class F_AoptSan;
class F_Alayer;
class F_textmod;

// The plane's picture box with the keys and the double click the plane handles.
class PlaneBox final : public platform::PictureBox
{
    Q_OBJECT

public:
    explicit PlaneBox(QWidget* parent = nullptr);

signals:
    void KeyDown(int keyCode, int shift);
    void KeyPress(int character);
    void DoubleClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The grid blocks a section can pass through: the blocks across the section (the block's largest
// value) and the block it passes through now.
struct SectionBlocks
{
    int Count = 1;
    int Block = 1;
};

// What the window is given by the window that shows it, and the windows of the model that open
// from it. A hook left empty disables the control that would open its window.
struct ArealModelLinks
{
    std::string ModelFolder; // ends with "/"
    std::string TestName; // the model file's name less ".atm"
    std::string AppFolder;
    std::string ResourceFolder;

    std::function<void()> ShowDimensions; // the dimensions, layers and boundaries dialog
    std::function<void()> ShowWells; // the wells and times dialog (reads L_buffer, T_buff)
    std::function<void()> ShowParams; // the model parameters dialog
    std::function<void()> ShowGridRun; // the run on the model grid
    std::function<void()> ShowContours; // the contour-map dialog
    std::function<void()> UnloadWells; // closes the wells dialog when it is open
    // Enables or disables the main window's File and Model menus and its toolbar.
    std::function<void(bool enabled)> EnableMainMenus;
    // The boundary placement: an end of the line (1 first, 2 second, 0 none: the line is only
    // drawn again) at a plane point, and the return to the dimensions dialog on Esc.
    std::function<void(int end, float x, float y)> BoundaryEnd;
    std::function<void()> BoundaryPlacementEnded;
    // The value at the calculation point: 1 drawdown, 2 head.
    std::function<void(int kind)> CalcPointValue;
    // The dimensions dialog's boundary operations: applied silently, or drawn while it is in use
    // (the window's redraw runs one of them when the model has a boundary).
    std::function<void()> FileBoundary;
    std::function<void()> DrawBound;
    // The grid block the section passes through, as the dimensions dialog leaves it: the row
    // for an X -- X section, the column for Y -- Y (the grid-run window takes it).
    std::function<void(bool alongY, const std::string& block)> SectionBlock;
    // The blocks of the grid-run window's grid for a section along X -- X (its rows) or Y -- Y
    // (its columns); none while that window is not open.
    std::function<std::optional<SectionBlocks>(bool alongY)> SectionBlocksOf;
    // Where the map's picture windows open, and whether a report is being built (a picture
    // window then closes at once, its picture left on the clipboard).
    QMdiArea* PictureArea = nullptr;
    std::function<bool()> ReportInProgress;
};

// What the window reads from and writes to a pit dialog. No dialog of the system fills it; a pit
// dialog attached to the window does (the boxes hold texts as typed).
struct PitDialogLink
{
    std::vector<std::string> Wells; // Lst_pwell
    int SelectedWell = -1;
    std::string STime, SFind, Xc, Yc, Length, Depth, NLines, XcDD, YcDD, IPit;
    int Shape = 0; // Op_shape: 0 circle, 1 square, 2 polygon
    int Tab = 0; // SSTab: 0 outline, 1 drawdown point
    bool CoincideDD = false;
    bool Visible = false;
};

class F_amodel final : public QWidget
{
    Q_OBJECT

public:
    // Opens the model of links.ModelFolder. A folder that cannot be opened (a required file
    // missing, short or malformed) gives null after a message naming the file and the line;
    // nothing is written then.
    static F_amodel* Open(ArealModelLinks links, QWidget* parent = nullptr);
    ~F_amodel() override;

    amodel::ArealModel& Model() { return m_model; }
    const amodel::ArealModel& Model() const { return m_model; }
    const ArealModelLinks& Links() const { return m_links; }
    ArealModelLinks& Links() { return m_links; }

    // Public operations of the model's dialogs.
    void XX_YY(double& xx, double& yy) const;
    void X0_Y0(double& x0, double& y0) const;
    void X12_Y12(double& x10, double& y10, double& x20, double& y20) const;
    void X12_Y12_fromScale(double x10, double y10, double x20, double y20);
    void minmax();
    void Redraw_from();
    void ChangeWellInfo();
    void ChangeDimModel();
    void InputTimeModel();
    void PictShow();
    void UnloadShapeWell();
    void UnloadShapeOWell();
    void ModelInsWell(int pari);
    void ModelInsBoundary();
    void ShowCrossSectionLine();
    // The section's direction, held by the hidden check box Ch_cross: along Y ("Y -- Y") when
    // checked. A new direction runs the box's Click as a change of its value does, whether or not
    // the window takes clicks then (a dialog that holds the main window disables it).
    bool SectionAlongY() const;
    void SetSectionAlongY(bool alongY);
    // The main window's File and Model menus and its toolbar enabled or disabled together.
    void EnableMainMenus(bool enabled);

    // Read-outs.
    void MoveCalcPoint(float x, float y);
    void ShowDistanceToCalcPoint();
    void DefWellCentre();
    void CalcPointToCentre();
    std::pair<float, float> DefXcYc() const;
    // One end of the plane's distance line from a mouse event, shown in the distance dialog.
    void DefDistance(float x, float y, int button, int shift);
    // Random fill colours of the pumping wells; nothing redrawn or saved.
    void RandomColorWell();

    // The value at the calculation point and time: 1 drawdown, 2 head. In the grid-results state
    // the time of the shown layer replaces the time box. A model file that cannot be read is
    // reported with its name and line; no value is shown then.
    void CalcPointValue(int mode);
    // What the point calculation reads of the model and of this window now.
    amodel::PointModel PointSnapshot() const;
    // The model's boundary kind, after its parameters were loaded for the core (a fault of
    // "param.am" is reported).
    int16_t DefParamRatePit();
    int16_t NumberBoundary() const { return m_model.BoundaryCode; }
    // The static level less the model thickness.
    float Unconf_Ihead() const;
    // The pumping wells' names, rates and coordinates replaced by copies of the arrays (1..n).
    void TakeWell(const Array1D<std::string>& names, const Array1D<float>& rates,
        const Array1D<float>& xs, const Array1D<float>& ys);

    // The conversion of the model into a test: the point lists (every candidate chosen), then
    // the conversion of the chosen points into a header file chosen in a save dialog. The export
    // window (F_aexport) shows the lists and the tables. progress(t) is told each model time of a
    // point. True when the test was written; a refusal or a failure has been told to the user.
    // The save dialog and the messages belong to `owner` (the window that asked, else this one)
    // and open above it.
    void WriteWellQuelmoraProject();
    amodel::ExportLists& ExportPoints() { return m_export; }
    bool CreateQuelmoraProject(
        const std::function<void(int)>& progress = {}, QWidget* owner = nullptr);
    // The tables of the last conversion.
    const amodel::ConversionTables& ConversionResult() const { return m_conversion; }

    // The protection-zone frame Fr_ZonaSan (nothing shows it yet): the regional flow line over
    // the visible window and the regional head at a point, the frame's variant switch, its
    // settings file, the joining of the zone files, and its close sequence.
    void PrepareRegionalFlow();
    double RegionalHeadAt(double x, double y) const;
    void SetRegionalFlowVariant();
    void ResetRegionalFlowVariant();
    void ReadSanZona();
    void WriteSanZona();
    void JoinZoneFiles();
    // A box of the frame whose value exceeds 10000 shows "10000".
    static void LimitText10000(QLineEdit* box);
    amodel::SanZona ZoneSettings() const;
    // The flow arrow on the plane (nothing for gradient 0 or with the arrow switched off in the
    // options window), and its entry for the contour dialog.
    void DrawFlowArrow();
    void DrawArrow_from() { DrawFlowArrow(); }
    F_AoptSan* OptionsWindow();
    QWidget* ZonePanel() const { return m_zonePanel; }

    // The grid results on the plane. The grid-run window sets L_buffer to "Mesh" and calls
    // OutputAmodel, which takes the grid from that window and opens the results file of the
    // chosen aquifer; a file that is missing or short is not shown (a message asks for a new
    // run) and gives false. The window owns the open file; the grid views read it here.
    bool OutputAmodel();
    bool OpenResultFile();
    void CloseResultFile();
    const amodel::BlockFile& GridFile() const { return m_gridFile; }
    amodel::BlockFile& GridFile() { return m_gridFile; }
    void redraw();
    void element();
    void RepaintCurrentBlock();
    void TakeVal3(int t);
    void EnableIconGrid();
    // The result plot's table as a time series: the calculation point's value at every model
    // time in value mode, the selected block's stored value of every layer otherwise.
    void TimePlot(F_aplot* plot);
    // The map's current colour (the trace colour) and the back colour of its colour button.
    void SetMapColor(int32_t colour);
    // Marks the blocks of the selected block's exact value in a random colour and repaints.
    void TraceClickedBlock();
    // Selects the block of the smallest (kind 0) or largest (1) value in layers first..last;
    // with no active block there the selection stays as it was.
    void FindGridMinMax(int kind, int first, int last);
    amodel::GridSelection Selection() const;
    F_Amgrid* GridRunWindow() const;
    void SetGridRunWindow(F_Amgrid* window);
    // The aquifer box's list index, with its scheme mapping and (in the grid-results state) the
    // file of that aquifer.
    void SetAquiferIndex(int index);
    // The time box shows the shown layer's time, read-only; nothing gives it back.
    void SetGridTime(std::optional<float> days);

    // The contour map (f_amodelcontour.cpp). The command computes the map once (the dialog's
    // empty minimum asks for it) and afterwards only brings the dialog forward; the lattice and
    // the kriging run go through the dialog's pipeline, off the interface thread.
    void C_isoline_Click();
    void C_Hisoline_Click();
    void ApplyIsoline();
    void IsolineCalcPoint();
    void IsolineCalcPoint2();
    void BuildIsolineMap();
    // The kriged grid of the dialog's counts over the visible window, nodes outside the aquifer
    // blank; fills an empty value range. A missing or incomplete grid is reported (nothing then).
    std::optional<amodel::KrigingGrid> ReadIsolineGrid();
    // The contours and labels of the current grid with the level table, drawn over the plane.
    void DrawIsolines();
    // How many maps DrawIsolines drew.
    int ContourDrawCount() const { return m_contourDraws; }
    // The point boxes emptied after a lattice.
    void EndIsolinePoints();
    F_aIsoln* ContourDialog() const;
    void SetContourDialog(F_aIsoln* dialog);
    QLineEdit* TimeBox() const { return m_time; }
    // The time of the map's values: the time box, or the shown layer's time of the grid results.
    float ContourTime() const;
    // The map picture and its exports. BurnPlaneShapes paints the overlays (boundary lines,
    // well markers, scale bar, pit, visible text labels) into the plane's image, so a saved or
    // copied picture shows them; they stay there until the next full redraw.
    void BurnPlaneShapes();
    void BurnLabelText(QLabel* label);
    // The points of the last contour run ("isoline.am" of the program folder) one item a line
    // into a file; a missing point file is reported and nothing is written.
    void CopyIsolineData(const std::string& path);
    // A new picture window "Map  n" with the plane's picture, which also goes to the clipboard.
    void PreparePicture_amodel();
    int PictureCount() const { return m_pictureCount; }

    // Captions in the interface language and the model file in the window caption.
    void Form_Activate();
    // The full redraw; nothing while the window is below its size limits.
    void Form_Resize();
    // How many full redraws ran (the size limits stop the others).
    int RedrawCount() const { return m_redrawCount; }
    // The opening size: 0.7 of the main window's width, and the side panel's height.
    QSize sizeHint() const override { return m_openingSize; }

    // The plane's handlers, with the events' buttons and shift states, in model metres.
    void P_Plane_MouseDown(int button, int shift, float x, float y);
    void P_Plane_MouseMove(int buttons, int shift, float x, float y);
    void P_Plane_MouseUp(int button, int shift, float x, float y);
    void P_Plane_DblClick();
    void P_Plane_KeyDown(int keyCode, int shift);
    void P_Plane_KeyPress(int character);

    PlaneBox* Plane() const { return m_plane; }
    // The keys to the plane from a window of the map's own that stays open (the grid-run
    // window's "Mesh..."): the map becomes the active window of the document area with the focus
    // on its plane, and the main window takes the keys from `from`.
    void GiveKeysToPlane(QWidget* from);
    platform::PictureBox* Cross() const { return m_cross; }
    QLabel* StatusPanel(int index) const;
    F_Adist* DistanceDialog() const;

    // State the window and the model's dialogs hand each other: "Empty", "Mesh" while grid
    // results are shown, "pump" or "obs" for the wells dialog; a number for the next window; the
    // layer hand-over of the dimensions dialog; the open grid-results file.
    QString L_buffer = QStringLiteral("Empty");
    QString T_buff;
    QString T_memoLayer;
    QString L_F8;

    // Boundary lines, cross-section, labels, scale bar and pit.
    // The section picture: layers, their boundaries, the bottom, the static level, the crossing
    // boundaries; the level line of the grid results.
    void CreateCrossSection();
    void DrawBoundsOnSection();
    void BuildSectionLevelLine();
    // The plane's three boundary lines as the dimensions dialog computed them; the edge
    // correction is applied here.
    void ShowBoundLines(const amodel::BoundLines& lines);
    // A model with a boundary hands it to the dimensions dialog.
    void ReadBoundFile();
    // Labels: index 1.. (0 is the template). StartTextModel returns the new, hidden label.
    int StartTextModel();
    void WriteWellLabel();
    void UnloadTextType(int kind);
    void ChangeTextScale(int source, int kind, int allSame);
    QLabel* TextLabel(int index) const;
    int TextLabelCount() const { return static_cast<int>(m_labels.size()); }
    void PlaceLabel(float left, float top);
    void WriteTextFile();
    void ReadTextFile();
    void OpenLabelDialog(int index, int shiftFlag);
    // Scale bar.
    void from_Opmod(double length, double xPercent, double yPercent);
    void Scale_after_ChangeDimModel();
    void SetScaleBar(double length, double xPercent, double yPercent);
    void WriteScaleLabels(double length);
    void ReadScaleBar();
    const amodel::ScaleBar& ScaleBarState() const { return m_bar; }
    void SetScaleBarLook(const std::array<int32_t, 3>& colors, bool shown);
    // Pit.
    void ReadPitFiles();
    void DrawPit();
    const std::optional<amodel::Pit>& PitState() const { return m_pit; }
    void SetPitDialog(PitDialogLink* dialog) { m_pitDialog = dialog; }
    void DrenaLoadWellTime();
    void DrenaDrawdownFirst();
    void StopDrena();
    void DimNewPit();
    void HitTestPit(float x, float y);
    void MovePitTo(float x, float y);
    void PitCentreFromPolygon();
    void SetPitCentreBoxes(float x, float y);
    void SetPitDrawdownPointBoxes(float x, float y);
    bool AskOpenPitResults();
    void PitErrorNoWells();
    void PitErrorTimeOrder(int i);
    void PitErrorChangeTime();
    void PitErrorHeadBelowBottom();
    // The dimensions dialog and the caption editor of this window, when open.
    F_Alayer* DimensionsDialog() const;
    F_textmod* CaptionEditor() const;
    // A change of the model's size or origin not yet followed by a new scale bar; kept from one
    // opening of the dimensions dialog to the next.
    bool DimChanged = false;

signals:
    // The window is closing: the main window gets its toolbar, menus and status bar back.
    void Unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void C_zoom0_Click();
    void Ch_zoomIcon_Click();
    void Ch_XtoY_Click();
    void Ch_cross_Click();
    void C_distance_Click();
    void Ch_val_Click();
    void C_exit_Click();
    void T_x_LostFocus();
    void T_y_LostFocus();
    void T_r_LostFocus();
    void C_defs_Click();
    void C_closeSanZona_Click();
    void C_saveZona_Click();
    void Ch_PathLine_Click();
    void T_Gradient_LostFocus();
    void T_Angle_Change();
    void Cmb_accuracy_Click(int index);
    void C_defH_Click();
    void T_time_LostFocus();
    void C_datfile_Click();
    void C_picture_Click();

private:
    void LeaveValueAndZoomModes();
    F_amodel(ArealModelLinks links, amodel::ArealModel model, QWidget* parent);
    void BuildControls();
    QAbstractButton* IconButton(const QString& name, int col, int row, bool checkable);
    void Form_Load();
    void SetViewScales();
    void PreparePlane();
    void DrawWells();
    void DrawObsWells();
    void PlaceSelBox();
    amodel::PlaneState State() const;
    bool FindWellAt(float x, float y);
    bool FindObsWellAt(float x, float y);
    void AddWellAt(float x, float y);
    void AddObsWellAt(float x, float y);
    void DeleteSelWell();
    void DeleteSelObsWell();
    // Rewrites model files; a failure is reported and the window goes on with its state.
    bool Commit(const std::vector<amodel::FileChange>& changes);
    void MoveByArrowKey(int key);
    void SetPanel(int index, const QString& text);
    QSizeF MarkerSize(double twips) const;
    void T_time_MouseDown(int shift);
    bool ChooseNewTestFile(QWidget* owner);
    void BuildZonePanel();
    void SetZoneSettings(const amodel::SanZona& z);
    amodel::ExportLists m_export;
    QPointer<F_AoptSan> m_optSan;
    amodel::ConversionTables m_conversion;

    ArealModelLinks m_links;
    amodel::ArealModel m_model;
    amodel::DistanceLine m_distLine;
    double m_circleAngle = 0.0;
    int m_redrawCount = 0;
    bool m_loaded = false;
    bool m_captionsEnglish = true; // the language the captions were last set in
    QSize m_openingSize;
    // The zoom box: left, top (its upper edge), width, height in model metres.
    double m_selLeft = 0, m_selTop = 0, m_selWidth = 0, m_selHeight = 0;
    int m_shownWellMarkers = 0;
    int m_shownObsMarkers = 0;
    bool m_sizePointer = false;
    QSizeF m_wellSize, m_obsSize;

    QWidget* m_base = nullptr; // P_base
    PlaneBox* m_plane = nullptr; // P_plane
    platform::PictureBox* m_cross = nullptr; // P_cross
    QGroupBox* m_frame = nullptr; // Frame
    QWidget* m_zonePanel = nullptr; // Fr_ZonaSan
    QAbstractButton* m_zoomIcon = nullptr;
    QAbstractButton* m_xToY = nullptr;
    QAbstractButton* m_val = nullptr;
    QCheckBox* m_crossDir = nullptr; // Ch_cross
    QLineEdit* m_tx = nullptr;
    QLineEdit* m_ty = nullptr;
    QLineEdit* m_tr = nullptr;
    QString m_tr0; // T_r0: the text T_r had when it got the focus
    QLineEdit* m_value = nullptr; // T_value
    QLineEdit* m_time = nullptr; // T_time
    QLabel* m_valueName = nullptr; // L_name
    QStatusBar* m_status = nullptr;
    std::vector<QLabel*> m_panels; // 1..7
    QPointer<F_Adist> m_dist;

    // Boundary lines, section, labels, scale bar and pit.
    void PositionLabels();
    void CrossMouseDown(int button);
    void CrossMouseMove(double x, double y);
    void CrossDblClick();
    bool LabelEvent(QLabel* label, QEvent* event);
    std::vector<QLabel*> m_labels; // L_text(0..); 0 is the template
    LabelSettings m_templateLook = amodel::DefaultLabelLook();
    int m_dragLabel = 0;
    float m_dragDX = 0.0f, m_dragDY = 0.0f;
    amodel::ScaleBar m_bar;
    std::optional<amodel::Pit> m_pit;
    PitDialogLink* m_pitDialog = nullptr;
    QPointer<F_Alayer> m_layer;
    QPointer<F_textmod> m_textmod;
    void FillOwnDialogHooks();
    void CloseOwnDialogs();

    // Grid results.
    void PaintBlock(const QColor& colour);
    void BlockBoxLeft(bool alongX);
    void C_MinMax_Click(int index);
    void C_picker_Click();
    void Ch_grid_Click();
    void Cmb_lay_Click();
    void BuildGridControls();
    bool GridEventFilter(QObject* watched, QEvent* event);
    void SelectBlockAt(float x, float y);
    void MoveGridBlock(int key);
    int SelectedAquifer() const;
    QString GridValueName() const;
    // The read-out's caption; a caption wider than its column ("Понижение, м") makes the panel
    // grow so that it does not run into its box.
    void ShowValueName(const QString& name);
    amodel::BlockFile m_gridFile;
    bool m_gridLinesHidden = false; // Ch_grid checked
    QPointer<F_Amgrid> m_gridRun;

    // The contour map.
    void ContourViewChanged();
    void CloseContourDialog();
    QPointer<F_aIsoln> m_isoln;
    int m_contourDraws = 0;
    // Map pictures made while the window lives.
    int m_pictureCount = 0;
    void WriteGridValues(const std::string& path);
};

} // namespace quelmora
