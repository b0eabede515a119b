#pragma once

// The main plot of the open test: a child window of the main window that draws the measured
// data of the current plot kind with its axes, caption and zero axes, fills the main data table
// and exports its picture. One instance at a time; opening a test closes it and shows a new one.

#include "app/platform/picturebox.h"
#include "app/plot/axislayout.h"
#include "app/plot/curvestyle.h"
#include "app/plot/typecurve.h"
#include "axisrecord.h"
#include "f_value.h"
#include "plotdraw.h"
#include "plotframe.h"
#include "plotmodes.h"
#include "straightline.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMdiArea;
class QPainter;
class QTableView;

namespace quelmora {

// What the plot window is given by the window that shows it. Any of them may be missing: the
// plot window then does without (no table to refill, picture windows on their own, symbols in
// the plot's own font, no report being built).
struct PlotWindowLinks
{
    // The main data table that every redraw refills; its model is a plot::MainTableModel.
    QTableView* DataTable = nullptr;
    // The family of entry `index` of the symbol-font list; nothing for an index it does not have.
    std::function<std::optional<QString>(int index)> SymbolFontFamily;
    // Where the picture windows of "Copy and clipboard" open.
    QMdiArea* PictureArea = nullptr;
    // Whether a report is being built: it takes the picture from the clipboard, so no picture
    // window stays open.
    std::function<bool()> ReportInProgress;

    // The main window's side of the plot modes.
    // Menus Choose, Analysis, Tools and toolbar buttons 6-16, 20, 21 by mode: `noMode` true when
    // no mode is on (the four buttons of a menu item then follow their items).
    std::function<void(bool noMode)> MenuEnableWork;
    // One command by its control name: "Mv_Enter", "Mv_escape", "Mt_line", "Tlbr_main(16)".
    std::function<void(const QString& name, bool enabled)> EnableCommand;
    // Whether Analysis > Direct solution is enabled (theoretical values in value reading).
    std::function<bool()> DirectSolutionEnabled;
    // A text into a panel (2 to 5) of the main window's status bar.
    std::function<void(int panel, const QString& text)> StatusText;
    // The main window, beside which the tool windows of the modes open.
    QWidget* MainWindow = nullptr;
    // The matching dialog, from a right click on the X-axis strip.
    std::function<void()> ShowMatchingDialog;
    // Windows of the axis pictures and of a right click on the plot; empty until they exist.
    std::function<void(int tab)> ShowPlotChoice;
    std::function<void(int tab)> ShowAxisDialog;
    std::function<void()> ShowCaptionDialog; // the Y title in the caption dialog
    // The caption dialog for one of the plot's labels (caption, titles, free text labels).
    std::function<void(QLabel* label)> EditLabel;
    // The curve style dialog, from a double click on the plot with no mode on.
    std::function<void()> ShowCurveDialog;
    std::function<void()> ShowBisectDialog;
    std::function<void()> ShowStepFunctionDialog;
    // The axis dialog's Apply, after a zoom has written the four limits into the axis record;
    // without it the plot takes the limits itself.
    std::function<void()> ApplyAxes;
    // The axis label fonts into the axis pictures, as the window loads.
    std::function<void()> LoadAxisFonts;
    // The fonts of the caption, the text template and the titles, as the window loads.
    std::function<void()> LoadTextFonts;
    // Appends the record of a fixed result to the test's history and to "calcparam.tm".
    std::function<void()> AppendHistory;
    // The main window's toolbar on or off (on whenever the plot becomes the active window).
    std::function<void(bool enabled)> SetToolbarEnabled;
};

// The routines of the modes that move a straight line, a type curve, the limit line and the
// step-rate cursor, and what fixing them writes. They are filled by the code of those modes;
// while one is empty its branch of the key dispatcher does nothing.
struct PlotModeHooks
{
    std::function<void(int key)> LimitLineKey;
    std::function<void(int key)> StraightLineKey;
    // key -1 is a click at the pixel point (x, y).
    std::function<void(int key, float x, float y)> TypeCurveKey;
    std::function<void(int key, float x, float y)> StepRateKey;
    // Esc of the limit line: the matching dialog shown again.
    std::function<void()> LimitLineCancelled;
    // Enter (or a double click) on the limit line: its world abscissa for the matching dialog.
    std::function<void(float x)> LimitFixed;
    // Enter of the straight line: the world ends written as a calculated line and recorded.
    std::function<void(float x1, float x2, float y1, float y2)> SaveStraightLine;
    // A click or drag that placed the straight line at world ends.
    std::function<void(float x1, float x2, float y1, float y2)> PlaceLine;
    std::function<void(float x)> MoveLimitLine;
    // The straight line placed afresh for the current well or time; the type curve rebuilt.
    std::function<void()> PlaceInitialLine;
    std::function<void()> MakeTypeCurve;
    // On "Q - t": the next (+1) or previous (-1) pumping well of the step-function window.
    std::function<void(int step)> StepFunctionWell;
    // The step-function window goes with the value reading: its steps belong to this plot's test.
    std::function<void()> CloseStepFunction;
    // The step-function window, open beside the value reading, takes the language just chosen.
    std::function<void()> StepFunctionInLanguage;
    // The X axis relabelled with 10^x (Shift+click on a logarithmic X axis).
    std::function<void()> RelabelLogX;
    // The Y axis relabelled with 10^y (Shift+click on a linear lg(s) axis).
    std::function<void()> RelabelLogY;
    // The parameter file written after the leakage factor changed.
    std::function<void()> SaveParams;
    // On "Q - t": the step-rate cursor's time and rate into the current row of the rate-step
    // table, which then moves on to its next row.
    std::function<void(const std::string& time, const std::string& rate)> WriteStepRow;
};

class F_plot final : public QWidget
{
    Q_OBJECT

public:
    // The live axis settings, the record the axis dialog shows.
    using Settings = plot::AxisRecord;

    explicit F_plot(PlotWindowLinks links = {}, QWidget* parent = nullptr);
    ~F_plot() override;

    // The window that is open, or null.
    static F_plot* Current();

    // Kept window position in the main window's free area, pixels; both 0: never placed.
    static int PlotWindowLeft;
    static int PlotWindowTop;
    // The toolbar's inversion of the pair plots: s1 and s2 exchanged. The main window shows it
    // in the tooltip of toolbar button 13 and resets both when the language changes.
    static bool PairsInverted;

    // Loading: caption, pens, a new plot of the current kind, the window's size from the plot
    // size, fitted into and placed in `area` (the main window's free area).
    void Load(QWidget* area);
    // The window became the active one: the text template takes the caption of the interface
    // language, and the main toolbar, which another window may have switched off, comes back.
    void Form_Activate();

    // A new plot of PlotName: pair wells, automatic ranges unless an axis is fixed and marked,
    // curve styles, no user text labels, the first time current.
    void CreatePlot();
    // The full drawing, then the main data table.
    void Plot();
    // The curve styles of the current plot kind from the test's curve file, rebuilt from the
    // template "curve.opn" when it is missing or no longer fits, written back with this
    // machine's font positions (new plots, the style dialog's Apply, the rate overlay).
    void OpenViewCurve();
    // The styles as the plot draws them, from the records of a curve file.
    void SetViewCurves(const std::vector<plotstyle::CurveStyle>& styles);
    // The main window's data table from the shown wells of the current plot kind.
    void FillMainTable();
    // The axis record and the plot's world window: the boxes into the window (AxesUser), the
    // window into the boxes, and the automatic ranges written into the boxes (refined while the
    // record's TenPr reads "1").
    void AxesUser();
    void PlotX_to_Axis();
    void PlotY_to_Axis();
    void minmaxX();
    void minmaxY();
    // "prefer.opn" and "delpoint.opn" into the plot: back colour, the lines of the modes, the
    // frame and grid pens, the axis title and logarithmic-scale options, the plot size and the
    // marks of deleted points. Without "prefer.opn" the plot keeps what it has.
    void LoadFilePreferPlot();
    // Width and colour of the frame (axis lines, ticks) and of the grid; 1 until preferences.
    struct Pens
    {
        int FrameWidth = 1;
        int32_t FrameColor = 1;
        int GridWidth = 1;
        int32_t GridColor = 1;
    };
    Pens& PlotPens() { return m_pens; }
    // The back colour of the record on every picture and on the caption and X title.
    void PaintBackColor();
    // The record's plot size from the window's size, cm.
    void PlotSize_to_Axis();
    // The Y title's text, drawn upwards into the Y axis picture: L_TitleY's own text, whoever
    // set it (the caption dialog, a restored plot), is the one the picture shows.
    std::string TitleYText() const;
    void SetTitleYText(const std::string& title);
    // Caption and axis titles from PlotName.
    void CaptionGraf();
    // The whole layout and redraw, at once.
    void RedrawPlot();
    // The layout and redraw that a show or resize has scheduled, done now instead of later, so
    // that what is drawn afterwards (restored calculated curves) is not wiped by it.
    void DrawPendingRedraw();
    // Window size from the plot size in cm.
    void SizePlot();
    // The picture to the clipboard and to a new picture window.
    void PreparePicture();
    // The picture as a bitmap file; a file that cannot be written is reported.
    void MakeBMPfile(const std::string& path);

    float Xgraph(float x) const;
    float Ygraph(float y) const;

    plot::PlotFrame& Frame() { return m_frame; }
    Settings& PlotSettings() { return m_settings; }
    plot::CurveStyles& Styles() { return m_styles; }
    plot::ExcludedMark& Mark() { return m_mark; }
    platform::PictureBox* PictG() const { return m_pictG; }
    // The plot as exported: the axis pictures and the plot area composed in memory, then the
    // caption, the X title (when "Show axis title" is set) and every visible free text label
    // printed into it line by line, each in its label's font, colour and alignment.
    QImage ComposePlotPicture();
    // One label's caption printed into the composed picture.
    void DrawPlotLabel(QPainter& painter, const QLabel* label);

    // Free text labels: Tools > Text adds one in the middle of the plot area, from the hidden
    // template L_text(0) ("Текст" when the template's caption is blank); its top-left corner is
    // kept in world values in TextLabelX and TextLabelY (element i for L_text(i)).
    QLabel* StartText();
    QLabel* AddPlotTextLabel();
    // A new label whose caption changed after StartText (the parameter list): sized to it, put
    // anew where it covers no other shown label and anchored there.
    void FitNewTextLabel(QLabel* label);
    // Near the middle of the plot area, below every shown label the label would cover there.
    QPoint FreeTextSpot(const QLabel* label) const;
    // Every free label's anchor from where it stands (after a saved plot placed them).
    void DefCoordTextLoadProject();
    // A free label dropped at a point of the plot area (pixels) after it was grabbed at
    // (offsetX, offsetY) from its top-left corner: moved there and anchored anew.
    void DropTextLabel(int index, float x, float y, float offsetX, float offsetY);
    // The Y axis pictures cleared and the Y axis and zero axes drawn again, without the title.
    void YtitleChange();
    // The Y title drawn upwards into the Y axis picture, from the title label's own text, font
    // (in the system's default face), colour, left position and alignment (0 from the bottom,
    // 1 ending at the top, 2 centred).
    void VertText();
    int TitleYAlignment = 2;
    // The labels of a linear lg(s) axis rewritten as the drawdowns 10^y; the title drawn again.
    void RelabelLogX();
    void RelabelLogY();
    // Mouse on the caption, the X title and the Y axis picture (button 1 left, 2 right).
    void L_caption_MouseDown(int button, int shift);
    void L_TitleX_MouseDown(int button);
    void PictY_MouseDown(int button, int shift, float x);
    void PictG_DblClick();
    // L_text(1) onward, in order.
    std::vector<QLabel*> TextLabels() const;
    std::vector<float> TextLabelX { 0.0f };
    std::vector<float> TextLabelY { 0.0f };
    QLabel* CaptionLabel() const { return m_caption; }
    // The caption across the plot area above it and the X title across the X axis picture, at
    // the height of its font: a new text, font or alignment keeps them where a redraw puts them.
    void PlaceTitles();
    // The top of the plot area: its design place, or lower under a caption of several lines.
    int GraphTop() const;
    QLabel* TitleXLabel() const { return m_titleX; }
    QLabel* TitleYLabel() const { return m_titleY; }
    QLabel* TextTemplate() const { return m_text0; }
    // Full drawings since the window was made (each one a pass over every point).
    int DrawCount() const { return m_drawCount; }

    static int PictureCount;

    // -----------------------------------------------------------------------------------------
    // Plot modes (see app/plot/README.md)

    // The key dispatcher: every key of every mode. `keyCode` may be rewritten (the arrows on a
    // distance plot; 0 after a straight line was fixed).
    void KeyDown(int& keyCode, int shift);
    // The plot area's own keys: help and the switching of points.
    void PictG_KeyDown(int keyCode, int shift);
    // The key code of a Qt key; -1 for a key no mode uses.
    static int KeyCodeOf(const QKeyEvent& event);

    // The limit-line mode: Line_v at the world abscissa x from Ymin to Ymax, keys previewed,
    // "Escape from mode" enabled. The keys move it (Left, Right; "1", "2", "3" halve, double and
    // reset the step), a click moves it to a column, Enter or a double click fixes it.
    void StartLimitLine(float x);
    void LimitLineKey(int key);
    void MoveLimitLine(float column);
    void FixLimit();

    void Menu_Value();
    void Value_ChangeWell();
    void Value_from_Table();
    void MenuEnable_Work();
    void PressEnterSavePlot();
    void PressEscSavePlot();
    void Del_value();
    void EscStepdQ();
    void TranslTime();
    void ApplyLeakageFactor();
    // Tools > Line: the free line, its parameters in F_CA.
    void Mt_line_Click();
    void Param_for_Line();
    void ShowWellDistances();
    // The Value window as the parameter panel of a graphical method (with the straight line or
    // a type curve shown); the list of times of the line modes on the distance plots.
    void LayoutValueParams();
    void FillValueTimeList();

    // Point switching of value reading on the current well.
    void ExcludePoint();
    void IncludePoint();
    void IncludeAllPoints();
    void IncludeToEnd();
    void ExcludeToEnd();
    void IncludeToBegin();
    void ExcludeToBegin();
    void IncludeNextExcluded();
    void ExcludeNextIncluded();

    // Mouse on the plot area and the axis pictures (pixels of PictG; button 1 left, 2 right).
    void PictG_MouseDown(int button, int shift, float x, float y);
    void PictG_MouseMove(int button, int shift, float x, float y);
    void PictG_MouseUp(int button, int shift, float x, float y);
    void PictX_DblClick();
    void PictX_MouseDown(int button, int shift);
    void PictX0_MouseDown(int button, int shift);
    void PictY_DblClick();

    // The type-curve mode: the curve of the scheme for the entry selected in the value window,
    // evaluated once into TypeCurveX/Y, drawn as Line_et(1..n) in the style of Line_et(0) and
    // placed with its origin at the centre of the axis boxes. A rebuild first unloads the
    // segments of the last one; a curve that cannot be built leaves none. MoveTypeCurve shifts
    // the segments and the match cross Line_s_v, Line_s_h to the match point (dx, dy) in axis
    // units without evaluating anything.
    // BisectCalcFile rewrites "calc.tm" with the bisector of the drawn window.
    void BisectCalcFile();
    void MakeTypeCurve();
    void MoveTypeCurve(float dx, float dy);
    // The segments loaded: the element count of Line_et less one.
    int TypeCurveSegments() const;
    // TypeCurveX/Y of the last build (points 1..n).
    const typecurve::TypeCurve& TypeCurvePoints() const { return m_typeCurve; }

    // The graphical methods (f_plotgraph.cpp). Menu_lines enters the method of the plot kind and
    // scheme: the straight line (sloped or horizontal) or the type curve, with the Value window
    // as its parameter panel. The window fills the mode hooks with the routines below.
    void Menu_lines();
    // A key of the straight line: move, tilt, lengthen, shorten, steps, Escape.
    void LineKey(int key);
    // The first line of an entry for the current well or time.
    void PlaceInitialLine();
    // The line at world ends; its slope and intercept give the parameters and the readouts.
    void PlaceLine(float x1, float x2, float y1, float y2);
    // A key or click (-1, at the pixel point x, y) of the type curve.
    void TypeCurveKey(int key, float x, float y);
    // The shown segments in world values into "calc.tm" and the history.
    void SaveTypeCurve();
    // The step-rate cursor of value reading on "Q - t" (-1 Shift+click, -2 Ctrl+Enter).
    void StepRateKey(int key, float x, float y);
    // The measured rates of the shown pumping wells over a drawdown plot against lg t, the
    // largest at two thirds of Ymax, in the rate plot's curve styles; the plot's own styles are
    // taken back afterwards. Lasts until the next redraw.
    void Overlay_Q();
    // The outline of the entered rate steps (end time, rate texts of the table rows) over the
    // "Q - t" plot; at most the rows given are read, whatever `stepCount` says.
    void stepdq(int stepCount, const std::vector<std::pair<std::string, std::string>>& rows,
        int width, const QColor& color);

    plot::PlotMode Mode() const;
    plot::Overlays OverlaysShown() const;
    bool KeyPreview() const { return m_keyPreview; }
    plot::ModeValues& Values() { return m_modeValues; }
    PlotModeHooks& Hooks() { return m_hooks; }
    F_value* ValueWindow() const { return m_value; }
    F_CA* LineWindow() const { return m_ca; }
    // The tool windows of the mode that is on take the language just chosen.
    void ModeWindowsInLanguage();
    float PixelToX(float px) const;
    float PixelToY(float py) const;

    float CrossX = 0.0f;
    float CrossY = 0.0f;
    bool HLineMode = false;
    float ZoomX0 = 0.0f;
    float ZoomY0 = 0.0f;
    bool YTitleHit = false;

signals:
    // The window closed: the main window returns to its state without a test.
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceInArea();
    void ScheduleRedraw();
    void Form_Resize();
    // Places the pictures for the window's size; false when the labels' least size has just
    // changed that size.
    bool LayOutPlot();
    void DrawPlot();
    // Both axes; the Y axis alone; the Y axis relabelled with 10^y.
    enum class AxisPass { Both, YOnly, RelabelX, RelabelY };
    void DrawAxes(AxisPass pass = AxisPass::Both);
    // The axes of a pass as data, in the order they are painted.
    std::vector<plot::AxisLayout> AxisLayouts(AxisPass pass) const;
    platform::PictureBox* AxisPictureOf(plot::AxisPicture picture) const;
    // The pictures left of the plot area widened from `design` pixels (the plot area narrowed)
    // to the widest label they are to hold, `lead` pixels kept free for the Y title.
    // Then the window takes no size below what its labels need.
    void FitLabelRoom(int design, int lead);
    // The height of the X axis picture its labels and title need.
    int XAxisNeed(int titleH) const;
    void DrawZeroAxes();
    void BurnOverlayLines();
    QFont SymbolFont(int well) const;
    int Twips(double twips) const; // to pixels

    void MakeOverlays();
    // Every mode starts and ends here: the main window's Choose, Analysis and Tools menus and the
    // toolbar's mode-sensitive buttons go off with the mode and come back with its end, whatever
    // way the mode was entered or left.
    void SetKeyPreview(bool on);
    void EnableCommand(const char* name, bool enabled);
    platform::LineControl& Overlay(const char* name) const;
    void ValueReadingKey(int& keyCode, int shift);
    void LeaveValueReading();
    void RePlacePoint(int shift);
    float TheoreticalCrossY(float measured);
    // CrossY from the theoretical value of the current point, telling why there is none.
    void TheoreticalReading();
    void PlaceCross();
    void ShowReadouts();
    void HighlightCell();
    void ClearHighlight();
    void BurnLine(const char* name);
    void CloseValueWindow();
    void CloseLineWindow();
    F_value* OpenValueWindow();
    void FillValueWellList();
    void SetValueCaptions();
    void PickNearest(float x);
    void SwitchSymbols(const std::vector<int>& times, bool on);
    void AfterRangeSwitch(int keptTime);
    void LayoutOverlays();
    void FillModeHooks();
    void ShowLineReadouts(const plot::DerivedValues& derived);
    void ShowMatchReadouts();
    void LeaveLineMode();
    void LeaveTypeCurve();
    void BurnTypeCurve();

    PlotModeHooks m_hooks;
    plot::ModeValues m_modeValues;
    bool m_keyPreview = false;
    QPointer<F_value> m_value;
    QPointer<F_CA> m_ca;
    int m_highlightRow = -1;
    int m_highlightColumn = -1;
    // World ends of the free line, kept so that a new layout puts it back where it was.
    float m_freeX1 = 0, m_freeY1 = 0, m_freeX2 = 0, m_freeY2 = 0;

    PlotWindowLinks m_links;
    plot::PlotFrame m_frame;
    typecurve::TypeCurve m_typeCurve;
    Settings m_settings;
    // The free label being dragged and where it was grabbed, pixels from its corner.
    QPointer<QLabel> m_dragged;
    QPointF m_dragOffset;
    Pens m_pens;
    plot::CurveStyles m_styles;
    plot::ExcludedMark m_mark;
    platform::PictureBox* m_pictB = nullptr;
    platform::PictureBox* m_pictG = nullptr;
    platform::PictureBox* m_pictX = nullptr;
    platform::PictureBox* m_pictX0 = nullptr;
    platform::PictureBox* m_pictY = nullptr;
    platform::PictureBox* m_pictY0 = nullptr;
    QLabel* m_caption = nullptr; // L_caption
    QLabel* m_titleX = nullptr; // L_TitleX
    QLabel* m_titleY = nullptr; // L_TitleY
    QLabel* m_text0 = nullptr; // L_text(0)
    // The reason the straight line last gave no parameters, told once until it changes.
    std::string m_lineRefusal;
    // Why the type curve last ended before its grid's end, told once until it changes.
    std::string m_typeCurveCut;
    // Why the theoretical reading last had no value, told in a message once in a value reading
    // until it changes.
    std::string m_readingFailure;
    // Why the current point's theoretical reading has none (English, Russian), shown on its Y
    // readout every time; empty while the point reads a value.
    std::pair<std::string, std::string> m_readingReason;
    int m_pictXHeight = 0; // PictX height of the previous layout
    bool m_redrawPending = false;
    int m_drawCount = 0;
    // The size the plot was last laid out and drawn at.
    QSize m_drawnSize;
    QImage m_canvas;
    QPointer<QWidget> m_area; // the free area to fit into at the first show
};

} // namespace quelmora
