/*
 * Builds the settings dialog for the main plot's line widths, colours, labels and size, and keeps
 * these settings in three files in the application folder. The controls hold the state:
 * SetPreferences writes a PlotPreferences into them, Preferences reads one out, and the previews
 * look them up by object name each time they paint. The constructor creates all controls before it
 * calls LoadPreferences, which needs them. Apply writes the files first and then has the current
 * plot, if there is one, reload and redraw itself.
 */
#include "f_prefer.h"

#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/axisrecord.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/solutions/funcspec.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }
std::string AppFile(const char* name) { return platform::ResolveFile(S().Folders.AppFolder, name); }

// The width box and colour button of each kind of line, in the order of "prefer.opn".
struct LinePair
{
    const char* Tab;
    const char* Frame;
    const char* FrameRu;
    const char* Width;
    const char* Color;
};
// The row number is the line kind: pen() indexes this table with constants such as
// plotstyle::GridLine, and Preferences and SetPreferences use the same number for Width and Color.
// Reordering rows would swap settings between lines. The tab text must match an entry of Tabs
// exactly.
const LinePair Pairs[plotstyle::PreferLineCount] = {
    { "Type", "Curve", "Кривая", "T_cw", "C_colc" },
    { "Type", "Axis", "Оси", "T_aw", "C_cola" },
    { "Line", "Line (for graphical method)", "Линия (для графического метода)", "T_lgrw",
        "C_collgr" },
    { "Line", "Line", "Линия", "T_lw", "C_coll" },
    { "Value", "Cross", "Перекрестие", "T_crw", "C_colcr" },
    { "Plot", "Frame", "Рамка", "T_frame", "C_colframe" },
    { "Plot", "Grid", "Сетка", "T_grid", "C_colgrid" },
};
// The order fixes the page numbers, and the constructor addresses pages by number: 2 is "Value", 3
// is "Plot" and 4 is "Size". TabsRu must keep the same order.
const char* const Tabs[] = { "Type", "Line", "Value", "Plot", "Size" };
const char* const TabsRu[] = { "Тип", "Линия", "Значение", "График", "Размер" };

// Returns the stored value as long as it still stands for the colour shown. A loaded value is thus
// saved back unchanged, even where ValueOfColor would give another number for the same colour.
// With no stored value, or a different colour on the button, the value is worked out from the
// button.
int32_t ColorOf(const QWidget* button)
{
    const QVariant kept = button->property("colorValue");
    const QColor shown = platform::BackColor(button);
    if (kept.isValid() && platform::ColorFromValue(kept.toInt()) == shown)
        return kept.toInt();
    return platform::ValueOfColor(shown);
}

// Sets the stored value and the visible colour together, so that ColorOf finds them in agreement.
void SetColor(QWidget* button, int32_t color)
{
    button->setProperty("colorValue", color);
    platform::SetBackColor(button, platform::ColorFromValue(color));
}

// A preview drawn from the dialog's settings whenever they change.
class Preview final : public QWidget
{
public:
    // The paint function is kept and called at every paint event, so it must not refer to locals
    // of the code that created it. The object name is what RepaintPreviews searches for.
    Preview(QWidget* parent, const char* name, std::function<void(QPainter&, QRect)> paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setObjectName(QString::fromLatin1(name));
        setMinimumSize(160, 110);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_paint(p, rect());
    }

private:
    std::function<void(QPainter&, QRect)> m_paint;
};

} // namespace

// The dialog deletes itself on closing, so the returned pointer is of no use after that.
F_prefer* F_prefer::Open()
{
    auto* dialog = new F_prefer();
    OpenModalForm(dialog);
    return dialog;
}

F_prefer::F_prefer()
    : QDialog(platform::MainWindow())
{
    setObjectName(QStringLiteral("F_prefer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    const bool en = S().IsEnglish;
    auto T = [en](const char* e, const char* r) { return QString::fromUtf8(en ? e : r); };
    setWindowTitle(T("Settings", "Настройки"));
    auto* v = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    v->addWidget(m_tabs);
    QWidget* pages[5];
    QVBoxLayout* pageLayouts[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        pageLayouts[i] = new QVBoxLayout(pages[i]);
        m_tabs->addTab(pages[i], en ? QString::fromLatin1(Tabs[i]) : QString::fromUtf8(TabsRu[i]));
    }
    // Turns a tab name from Pairs into its page number; a name not found lands on page 0.
    auto pageOf = [](const char* tab) {
        for (int i = 0; i < 5; ++i)
            if (std::string(Tabs[i]) == tab)
                return i;
        return 0;
    };
    auto widthBox
        = [this](QWidget* parent, QGridLayout* g, int row, const char* name, const char* upDown) {
              auto* box = new QLineEdit(parent);
              box->setObjectName(QString::fromLatin1(name));
              box->setMaxLength(1);
              SelectTextOnFocus(box);
              g->addWidget(box, row, 1);
              g->addWidget(new UpDown(box, QString::fromLatin1(upDown), 1, 9, 1, parent), row, 2);
              // When the text is corrected, setText raises textChanged again and that inner call
              // does the repaint, hence the return. This ends because the second pass finds
              // nothing left to correct; the clamp must therefore leave its own results unchanged.
              connect(box, &QLineEdit::textChanged, this, [this, box](const QString& t) {
                  const std::string checked = ClampTextAtLeastOne(t.toStdString());
                  if (checked != t.toStdString()) {
                      box->setText(QString::fromStdString(checked));
                      return;
                  }
                  RepaintPreviews();
              });
          };
    auto colorButton = [this](QWidget* parent, QGridLayout* g, int row, const char* name) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoFillBackground(true);
        b->setAutoDefault(false);
        g->addWidget(b, row, 4);
        connect(b, &QPushButton::clicked, this, [this, b] {
            ChooseColor(b);
            // Drops the stored value, so ColorOf goes by the colour now shown on the button.
            b->setProperty("colorValue", QVariant());
            RepaintPreviews();
        });
    };
    for (const LinePair& pair : Pairs) {
        QWidget* page = pages[pageOf(pair.Tab)];
        auto* fr = new QGroupBox(
            en ? QString::fromLatin1(pair.Frame) : QString::fromUtf8(pair.FrameRu), page);
        auto* g = new QGridLayout(fr);
        g->addWidget(new QLabel(T("Width:", "Толщина:"), fr), 0, 0);
        // Skips the "T_" of the box name: "T_cw" gives "UpDn_cw". The temporary string lives until
        // the call ends, which is enough because widthBox copies the name into a QString.
        widthBox(fr, g, 0, pair.Width, (std::string("UpDn_") + (pair.Width + 2)).c_str());
        g->addWidget(new QLabel(T("Color:", "Цвет:"), fr), 0, 3);
        colorButton(fr, g, 0, pair.Color);
        pageLayouts[pageOf(pair.Tab)]->addWidget(fr);
    }
    // Deleted points on "Value".
    auto* frDel = new QGroupBox(T("Deleted points", "Исключённые точки"), pages[2]);
    auto* gd = new QGridLayout(frDel);
    auto* show = new QCheckBox(T("Show", "Показать"), frDel);
    show->setObjectName(QStringLiteral("Ch_DelPointShow"));
    gd->addWidget(show, 0, 0);
    auto* lw = new QLabel(T("Width:", "Толщина:"), frDel);
    // The labels are named so that Ch_DelPointShow_Click can grey them together with the controls
    // they describe.
    lw->setObjectName(QStringLiteral("L_DelPointW"));
    gd->addWidget(lw, 1, 0);
    widthBox(frDel, gd, 1, "T_DelPointW", "UpDn_DelPointW");
    auto* lc = new QLabel(T("Color:", "Цвет:"), frDel);
    lc->setObjectName(QStringLiteral("L_DelPointCol"));
    gd->addWidget(lc, 1, 3);
    colorButton(frDel, gd, 1, "C_DelPointCol");
    pageLayouts[2]->addWidget(frDel);
    // The clicked signal comes from the user and not from setChecked, so SetPreferences has to
    // call this handler itself.
    connect(show, &QCheckBox::clicked, this, &F_prefer::Ch_DelPointShow_Click);
    // Checks on "Plot".
    const std::pair<const char*, QString> checks[]
        = { { "Ch_AxisTitle", T("Axis title", "Названия осей") },
              { "Ch_AxisClassic", T("Logarithmic scale", "Логарифмическая шкала") },
              { "Ch_info", T("Quelmora label", "Надпись Quelmora") } };
    for (const auto& [name, text] : checks) {
        auto* c = new QCheckBox(text, pages[3]);
        c->setObjectName(QString::fromLatin1(name));
        pageLayouts[3]->addWidget(c);
        connect(c, &QCheckBox::clicked, this, &F_prefer::RepaintPreviews);
    }
    // Size.
    auto* frSize = new QGroupBox(T("Size of plot, cm", "Размер графика, см"), pages[4]);
    auto* gs = new QGridLayout(frSize);
    const std::pair<const char*, QString> sizes[]
        = { { "T_pH", T("Height:", "Высота:") }, { "T_pW", T("Width:", "Ширина:") } };
    // The row also selects the arrows' name below, so the height must stay the first entry of
    // sizes.
    int row = 0;
    for (const auto& [name, caption] : sizes) {
        gs->addWidget(new QLabel(caption, frSize), row, 0);
        auto* box = new QLineEdit(frSize);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(15);
        SelectTextOnFocus(box);
        gs->addWidget(box, row, 1);
        // The arrows run within 1..99 cm; a typed size beyond them is brought back to their
        // end by the next step.
        auto* upDown
            = new UpDown(box, row == 0 ? QStringLiteral("UpDn_H") : QStringLiteral("UpDn_W"),
                plot::MinPlotSize, plot::MaxSteppedPlotSize, 1, frSize);
        gs->addWidget(upDown, row, 2);
        connect(upDown, &UpDown::Stepped, this, &F_prefer::RepaintPreviews);
        // A typed size is checked when editing ends and not at each key, so a half-typed number is
        // left alone.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { LeaveSize(box); });
        ++row;
    }
    pageLayouts[4]->addWidget(frSize);

    // The previews.
    auto pen = [this](int kind) {
        const auto& pair = Pairs[kind];
        return QPen(platform::ColorFromValue(ColorOf(ColorButton(pair.Color))),
            std::max(1.0, text::TypedNumber(Box(pair.Width)->text().toStdString())));
    };
    // The button "C_colback" is created further down. The lookup works because it happens when a
    // preview paints, after the constructor has finished.
    auto back = [this] { return platform::ColorFromValue(ColorOf(ColorButton("C_colback"))); };
    // The previews capture pen and back by copy, as both are locals of the constructor and
    // painting happens long after it has returned.
    pageLayouts[0]->addWidget(new Preview(pages[0], "P_standard", [=, this](QPainter& p, QRect r) {
        p.fillRect(r, back());
        // A Theis type curve from segments, with the match cross.
        const double ux = (r.width() - 1) / 35.0, uy = (r.height() - 1) / 2.5;
        // The curve starts on the bottom edge at x = 0, which leaves the left 15 units empty.
        QPointF last(15 * ux, 2.5 * uy);
        p.setPen(pen(plotstyle::TypeCurveLine));
        float x = 0.0f;
        while (x <= 20.0f) {
            // Here x is the negative exponent of the argument: x = 1 asks for the function at 0.1,
            // and larger x at ever smaller arguments, where the curve flattens.
            const double w = funcspec::WellFunction(static_cast<float>(std::pow(10.0, -x)));
            const QPointF next((x + 15) * ux, (2.5 - funcspec::Lg(static_cast<float>(w))) * uy);
            p.drawLine(last, next);
            last = next;
            x += 0.1f;
        }
        p.setPen(pen(plotstyle::MatchCrossLine));
        // The cross uses the same units: 17 across is x = 2, and 1.2 down from the top is lg W =
        // 1.3.
        p.drawLine(QPointF(17 * ux, 0), QPointF(17 * ux, r.height()));
        p.drawLine(QPointF(0, 1.2 * uy), QPointF(r.width(), 1.2 * uy));
    }));
    pageLayouts[1]->addWidget(new Preview(pages[1], "P_linegr", [=, this](QPainter& p, QRect r) {
        p.fillRect(r, back());
        p.setPen(pen(plotstyle::MethodLine));
        p.drawLine(r.bottomLeft(), r.topRight());
    }));
    pageLayouts[1]->addWidget(new Preview(pages[1], "P_line", [=, this](QPainter& p, QRect r) {
        p.fillRect(r, back());
        p.setPen(pen(plotstyle::FreeLine));
        p.drawLine(r.topLeft(), r.bottomRight());
    }));
    pageLayouts[2]->addWidget(new Preview(pages[2], "P_value", [=, this](QPainter& p, QRect r) {
        p.fillRect(r, back());
        p.setPen(pen(plotstyle::CrossHairLine));
        p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    }));
    pageLayouts[3]->addWidget(new Preview(pages[3], "P_axis", [=, this](QPainter& p, QRect r) {
        p.fillRect(r, back());
        // The margins leave room for the titles: 40 pixels on the left for "s", 30 below for the
        // time axis and 20 above for the heading.
        const QRect frame = r.adjusted(40, 20, -10, -30);
        const bool titles = Check("Ch_AxisTitle")->isChecked();
        const bool classic = Check("Ch_AxisClassic")->isChecked();
        p.setPen(pen(plotstyle::GridLine));
        for (int i = 1; i <= 3; ++i) {
            // The logarithmic setting leaves out the middle line, so the grid looks uneven. In a
            // frame 110 pixels wide the lines stand at 27, 55 and 82 pixels, or just at 27 and 82.
            if (classic && i == 2)
                continue;
            const int x = frame.left() + frame.width() * i / 4;
            p.drawLine(x, frame.top(), x, frame.bottom());
            const int y = frame.top() + frame.height() * i / 4;
            p.drawLine(frame.left(), y, frame.right(), y);
        }
        p.setPen(pen(plotstyle::FrameLine));
        p.drawRect(frame);
        p.setPen(Qt::black);
        // With axis titles the time axis reads "t" on a logarithmic scale and "lg(t)" otherwise.
        // Without them a single heading above the frame names both axes.
        if (titles) {
            p.drawText(QRect(frame.left(), r.bottom() - 16, frame.width(), 16), Qt::AlignCenter,
                classic ? QStringLiteral("t") : QStringLiteral("lg(t)"));
            p.drawText(4, frame.center().y(), QStringLiteral("s"));
        } else {
            p.drawText(QRect(frame.left(), 2, frame.width(), 16), Qt::AlignCenter,
                QStringLiteral("s - lg(t)"));
        }
        if (Check("Ch_info")->isChecked())
            p.drawText(frame.adjusted(4, 4, -4, -4), Qt::AlignRight | Qt::AlignTop,
                QStringLiteral("quelmora"));
    }));
    pageLayouts[4]->addWidget(new Preview(pages[4], "P_size", [=, this](QPainter& p, QRect r) {
        p.fillRect(r, palette().window());
        // A lower bound of 1 cm for both sizes keeps the divisions below away from zero while a
        // box is empty or holds 0.
        const double h = std::max(1.0, text::TypedNumber(Box("T_pH")->text().toStdString()));
        const double w = std::max(1.0, text::TypedNumber(Box("T_pW")->text().toStdString()));
        // The plot's proportions, as large as the preview holds them: a flat preview must not
        // cut the top and bottom off a plot that is only a little wider than high.
        const double scale = std::min((r.width() - 24) / w, (r.height() - 24) / h);
        const QRectF plotRect(
            (r.width() - w * scale) / 2, (r.height() - h * scale) / 2, w * scale, h * scale);
        p.fillRect(plotRect, back());
        p.drawRect(plotRect);
    }));

    auto* buttons = new QHBoxLayout;
    auto* colback = new QPushButton(T("BackColor", "Цвет фона"), this);
    colback->setObjectName(QStringLiteral("C_colback"));
    colback->setAutoDefault(false);
    connect(colback, &QPushButton::clicked, this, [this, colback] {
        ChooseColor(colback);
        colback->setProperty("colorValue", QVariant());
        RepaintPreviews();
    });
    buttons->addWidget(colback);
    buttons->addStretch();
    const std::pair<const char*, QString> names[]
        = { { "C_OK", QStringLiteral("OK") }, { "C_cncl", T("Cancel", "Отмена") },
              { "C_apply", T("Apply", "Применить") }, { "C_help", T("Help...", "Справка...") } };
    for (const auto& [name, caption] : names) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    // ColorButton finds any push button by its object name, so it serves for these four as well.
    connect(ColorButton("C_OK"), &QPushButton::clicked, this, &F_prefer::C_OK_Click);
    connect(ColorButton("C_cncl"), &QPushButton::clicked, this, &F_prefer::C_cncl_Click);
    connect(ColorButton("C_apply"), &QPushButton::clicked, this, &F_prefer::C_apply_Click);
    connect(ColorButton("C_help"), &QPushButton::clicked, this, &F_prefer::C_help_Click);
    // Has to come last: SetPreferences uses the controls it looks up without testing for null.
    LoadPreferences();
}

QLineEdit* F_prefer::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QCheckBox* F_prefer::Check(const char* name) const
{
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

QPushButton* F_prefer::ColorButton(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Reads the controls as they stand, including changes not yet applied. The cast to int cuts off
// any fraction of a width.
plotstyle::PlotPreferences F_prefer::Preferences() const
{
    plotstyle::PlotPreferences p;
    p.BackColor = ColorOf(ColorButton("C_colback"));
    for (size_t i = 0; i < plotstyle::PreferLineCount; ++i) {
        p.Width[i] = static_cast<int>(text::TypedNumber(Box(Pairs[i].Width)->text().toStdString()));
        p.Color[i] = ColorOf(ColorButton(Pairs[i].Color));
    }
    p.AxisTitle = Check("Ch_AxisTitle")->isChecked();
    p.AxisClassic = Check("Ch_AxisClassic")->isChecked();
    p.PlotHeight = static_cast<float>(text::TypedNumber(Box("T_pH")->text().toStdString()));
    p.PlotWidth = static_cast<float>(text::TypedNumber(Box("T_pW")->text().toStdString()));
    p.Info = Check("Ch_info")->isChecked();
    p.DelPointShow = Check("Ch_DelPointShow")->isChecked();
    // Clamped before the cast, because converting a double outside the range of uint8_t is
    // undefined in C++.
    p.DelPointWidth = static_cast<uint8_t>(
        std::clamp(text::TypedNumber(Box("T_DelPointW")->text().toStdString()), 1.0, 9.0));
    p.DelPointColor = ColorOf(ColorButton("C_DelPointCol"));
    return p;
}

// The counterpart of Preferences; a setting added to one must be added to the other, or Apply will
// lose it. Setting the width boxes already asks for repaints on the way, but update() merely
// queues them, so the previews paint from the complete settings.
void F_prefer::SetPreferences(const plotstyle::PlotPreferences& p)
{
    SetColor(ColorButton("C_colback"), p.BackColor);
    for (size_t i = 0; i < plotstyle::PreferLineCount; ++i) {
        Box(Pairs[i].Width)->setText(QString::number(p.Width[i]));
        SetColor(ColorButton(Pairs[i].Color), p.Color[i]);
    }
    Check("Ch_AxisTitle")->setChecked(p.AxisTitle);
    Check("Ch_AxisClassic")->setChecked(p.AxisClassic);
    Box("T_pH")->setText(QString::fromStdString(CommaToDot(text::GeneralNumberText(p.PlotHeight))));
    Box("T_pW")->setText(QString::fromStdString(CommaToDot(text::GeneralNumberText(p.PlotWidth))));
    Check("Ch_info")->setChecked(p.Info);
    Check("Ch_DelPointShow")->setChecked(p.DelPointShow);
    Box("T_DelPointW")->setText(QString::number(p.DelPointWidth));
    SetColor(ColorButton("C_DelPointCol"), p.DelPointColor);
    // Brings the enabled state of the deleted-point controls in line with the check box, since
    // setChecked raises no clicked signal.
    Ch_DelPointShow_Click();
    RepaintPreviews();
}

// Starts from the default settings and lets the three readers fill in their parts. Without
// "prefer.opn" the defaults go straight into the dialog and are applied, which writes all three
// files; the other two are then not read first.
void F_prefer::LoadPreferences()
{
    const std::string prefer = AppFile("prefer.opn");
    plotstyle::PlotPreferences p;
    if (!platform::FileExists(prefer)) {
        SetPreferences(p);
        C_apply_Click();
        return;
    }
    // Turns a read failure into an empty text, so a FileError does not escape through the
    // constructor and the dialog still opens.
    auto read = [](const std::string& path) {
        try {
            return text::ReadTextFile(path);
        } catch (const text::FileError&) {
            return std::string();
        }
    };
    plotstyle::ReadPreferFile(p, read(prefer));
    plotstyle::ReadInfoFile(p, read(AppFile("info.opn")));
    plotstyle::ReadDelPointFile(p, read(AppFile("delpoint.opn")));
    SetPreferences(p);
}

// The settings reach the plot through the files: p is not handed to it, so the files must be
// written before LoadFilePreferPlot. The files are replaced one by one, so an error at the second
// leaves the first already new. After an error the plot is left alone.
void F_prefer::C_apply_Click()
{
    const plotstyle::PlotPreferences p = Preferences();
    try {
        platform::WriteFileAtomic(AppFile("prefer.opn"), plotstyle::WritePreferFile(p));
        platform::WriteFileAtomic(AppFile("info.opn"), plotstyle::WriteInfoFile(p));
        platform::WriteFileAtomic(AppFile("delpoint.opn"), plotstyle::WriteDelPointFile(p));
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.what(), e.what() }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        return;
    }
    // Current() gives null when there is no plot, and then saving the files is all there is to do.
    // The plot reloads its settings before it is resized and redrawn, so both steps work with the
    // new ones.
    if (F_plot* plot = F_plot::Current()) {
        plot->LoadFilePreferPlot();
        plot->CaptionGraf();
        plot->SizePlot();
        plot->RedrawPlot();
    }
}

void F_prefer::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

void F_prefer::C_cncl_Click()
{
    // Set before closing, so that closeEvent does not call CloseModalForm a second time.
    m_closing = true;
    CloseModalForm(this);
    close();
}

// Closing from the title bar arrives here without passing C_cncl_Click, so the modal state has to
// be ended at this point. The event is accepted in both cases, and WA_DeleteOnClose then disposes
// of the dialog.
void F_prefer::closeEvent(QCloseEvent* event)
{
    if (!m_closing)
        CloseModalForm(this);
    event->accept();
}

void F_prefer::C_help_Click() { ShowHelpTopic(this, 2700); }

// The five names are looked up and used without a null test, so renaming one of these controls
// means changing the list here too.
void F_prefer::Ch_DelPointShow_Click()
{
    const bool on = Check("Ch_DelPointShow")->isChecked();
    for (const char* name :
        { "L_DelPointW", "T_DelPointW", "UpDn_DelPointW", "L_DelPointCol", "C_DelPointCol" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(on);
}

// Rewrites the box when the check changed its text and repaints in either case. Since setText does
// not raise editingFinished, the correction does not call this method again.
void F_prefer::LeaveSize(QLineEdit* box)
{
    const std::string checked = plot::CheckPreferredPlotSize(box->text().toStdString());
    if (checked != box->text().toStdString())
        box->setText(QString::fromStdString(checked));
    RepaintPreviews();
}

// The null test matters while the constructor is still running, when a text change can arrive
// before all previews exist. A new preview has to be added to this list to follow the settings.
void F_prefer::RepaintPreviews()
{
    for (const char* name : { "P_standard", "P_linegr", "P_line", "P_value", "P_axis", "P_size" })
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->update();
}

} // namespace quelmora
