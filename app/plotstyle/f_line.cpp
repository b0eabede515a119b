/*
 * Lets the user edit the curve style of each well in a working copy, m_work, which reaches the
 * disk and the plot only on Apply or OK. LoadStyleDialog fills the copy from the curve file. After
 * that, the current list item decides which well ShowCurveStyle puts into the controls, while
 * edits go back through Store, the colour buttons or SymbolCurve, and can reach several selected
 * wells. Controls are found again by object name, so the names given in the constructor tie the
 * methods together. Applying turns the copy into file text, writes it, and then has the plot
 * window reload it.
 */
#include "f_line.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/dialogrules.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/curvestyle.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_symbol.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }
// The language is chosen at the call, so captions set in the constructor stay as they are for the
// life of the dialog.
QString T(const char* en, const char* ru) { return QString::fromUtf8(S().IsEnglish ? en : ru); }

// The element type is deduced, so byte, 16-bit, 32-bit and name arrays are all sized by the same
// call. Inside this template T is the type and hides the function above.
template <typename T> void Fit(Array1D<T>& a, int n) { a.Redim(n); }

} // namespace

F_line* F_line::Show()
{
    // Nothing here keeps the pointer for deletion: WA_DeleteOnClose, set in the constructor, frees
    // the dialog when it closes. A caller may use the returned pointer only until then.
    auto* dialog = new F_line;
    // The current item is the list item that has the focus: the list has it as the dialog opens.
    dialog->m_list->setFocus();
    OpenModalForm(dialog);
    return dialog;
}

F_line::F_line()
    : QDialog(platform::MainWindow())
{
    setObjectName(QStringLiteral("F_line"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T("Observation data symbol", "Символы данных наблюдений"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("TabStrip"));
    tabs->addTab(T("Curves", "Кривые"));
    layout->addWidget(tabs);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);

    auto* frCurve = new QGroupBox(T("Wells", "Скважины"), this);
    frCurve->setObjectName(QStringLiteral("Fr_curve"));
    m_list = new QListWidget(frCurve);
    m_list->setObjectName(QStringLiteral("Lst_curve"));
    // Several wells can be selected while one is current: the controls show the current one, and
    // an edit can go to the selected ones as well.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With this policy a right click arrives as customContextMenuRequested; without it
    // Lst_curve_MouseDown would not be called.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(frCurve))->addWidget(m_list);
    body->addWidget(frCurve);
    // The current item, by mouse or keys, is the well the controls show.
    connect(m_list, &QListWidget::currentRowChanged, this, &F_line::Lst_curve_Click);
    connect(m_list, &QWidget::customContextMenuRequested, this, &F_line::Lst_curve_MouseDown);

    auto* right = new QVBoxLayout;
    body->addLayout(right);
    auto* checks = new QHBoxLayout;
    right->addLayout(checks);
    // clicked comes from the user's clicks but not from setChecked, so ShowCurveStyle can fill the
    // boxes without writing the shown values back to m_work.
    const auto check = [&](const char* name, QString caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->installEventFilter(this);
        checks->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, c] {
            EnableFrames();
            Store(c);
        });
        return c;
    };
    m_symbol = check("Ch_symbol", T("Symbol", "Символ"));
    m_line = check("Ch_line", T("Line", "Линия"));
    m_circle = check("Ch_circle", T("Circle", "Круг"));

    const auto frame = [&](const char* name, QString caption) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromLatin1(name));
        right->addWidget(f);
        return f;
    };
    // `col` is the first column: the symbol frame keeps column 0 for its symbol button.
    const auto sizeBox = [&](QGroupBox* f, QGridLayout* grid, int row, const char* label,
                             QString caption, const char* name, const char* updown, int col = 0) {
        auto* l = new QLabel(caption, f);
        l->setObjectName(QString::fromLatin1(label));
        grid->addWidget(l, row, col);
        auto* box = new QLineEdit(f);
        box->setObjectName(QString::fromLatin1(name));
        // A typed value is stored when the box loses the focus, through eventFilter, and not at
        // each key, so half-typed numbers stay out of m_work.
        box->installEventFilter(this);
        SelectTextOnFocus(box);
        grid->addWidget(box, row, col + 1);
        auto* upDown = new UpDown(box, QString::fromLatin1(updown), 1, MaxCurveStyleValue, 1, f);
        grid->addWidget(upDown, row, col + 2);
        // A step of the arrows is stored at once instead of waiting for the focus to leave the
        // box.
        connect(upDown, &UpDown::Stepped, this, [this, box] { Store(box); });
        return box;
    };
    // The member pointer names the colour array a button edits, and it is resolved against m_work
    // at the click. Colours bypass Store, which deals with byte arrays only, while these hold
    // 32-bit values.
    const auto colour
        = [&](QGroupBox* f, QGridLayout* grid, int row, const char* label, const char* name,
              Array1D<int32_t> plot::CurveStyles::*field, int col = 0) {
              auto* l = new QLabel(T("Color:", "Цвет:"), f);
              l->setObjectName(QString::fromLatin1(label));
              grid->addWidget(l, row, col);
              auto* b = new QPushButton(f);
              b->setObjectName(QString::fromLatin1(name));
              b->setAutoFillBackground(true);
              // A flat button has no raised face of its own, which leaves its background to show
              // the colour that ShowCurveStyle sets.
              b->setFlat(true);
              grid->addWidget(b, row, col + 1);
              connect(b, &QPushButton::clicked, this,
                  [this, b, field] { ChooseCurveColor(this, b, m_work.*field); });
          };

    m_frSymbol = frame("Fr_symbol", T("Symbol", "Символ"));
    auto* gs = new QGridLayout(m_frSymbol);
    m_symbolButton = new QPushButton(m_frSymbol);
    m_symbolButton->setObjectName(QStringLiteral("C_symbol"));
    m_symbolButton->setMinimumSize(40, 40);
    // The symbol button spans both rows of column 0, which is why the size and colour rows of this
    // frame start at column 1.
    gs->addWidget(m_symbolButton, 0, 0, 2, 1);
    connect(m_symbolButton, &QPushButton::clicked, this, &F_line::C_symbol_Click);
    sizeBox(m_frSymbol, gs, 0, "L_Ssize", T("Size:", "Размер:"), "T_Ssize", "UpDn_Ssize", 1);
    colour(m_frSymbol, gs, 1, "L_Scolor", "C_colS", &plot::CurveStyles::SymbolColor, 1);
    // These hidden boxes carry the symbol number and font index: ShowCurveStyle writes those of
    // the current well, and SymbolCurve reads them back.
    for (const char* name : { "T_nsymb", "T_nfont" }) {
        auto* hidden = new QLineEdit(m_frSymbol);
        hidden->setObjectName(QString::fromLatin1(name));
        hidden->hide();
    }

    m_frLine = frame("Fr_line", T("Line", "Линия"));
    auto* gl = new QGridLayout(m_frLine);
    sizeBox(m_frLine, gl, 0, "L_lw", T("Width:", "Толщина:"), "T_lw", "UpDn_lw");
    colour(m_frLine, gl, 1, "L_lc", "C_colL", &plot::CurveStyles::LineColor);

    m_frCircle = frame("Fr_circle", T("Circle", "Круг"));
    auto* gc = new QGridLayout(m_frCircle);
    sizeBox(m_frCircle, gc, 0, "L_cw", T("Width:", "Толщина:"), "T_cw", "UpDn_cw");
    sizeBox(m_frCircle, gc, 1, "L_cr", T("Radius:", "Радиус:"), "T_cr", "UpDn_cr");
    colour(m_frCircle, gc, 2, "L_cc", "C_colC", &plot::CurveStyles::CircleColor);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const auto button = [&](const char* name, QString caption, void (F_line::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and one holding the
        // focus would then take the Enter key.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The buttons stand in the order of these calls, so OK is made in a statement of its own to
    // come before Cancel.
    QPushButton* ok = button("C_OK", QStringLiteral("OK"), &F_line::C_OK_Click);
    SetDefaultButtons(this, ok, button("C_cncl", T("Cancel", "Отмена"), &F_line::C_cncl_Click));
    button("C_apply", T("Apply", "Применить"), &F_line::C_apply_Click);
    button("C_M", QStringLiteral("M"), &F_line::C_M_Click);
    button("C_help", T("Help...", "Справка..."), &F_line::C_help_Click);

    // This must come before the list is filled: m_rates decides between pumping and observation
    // wells, and m_count bounds the wells ShowCurveStyle accepts.
    LoadStyleDialog();
    const TestData& d = S().Test;
    if (m_rates)
        FillCurveList(m_list, d.PumpNames, d.PumpNamesShown, d.PumpCount);
    else
        FillCurveList(m_list, d.ObsNames, d.ObsNamesShown, d.ObsCount);
    if (m_list->count() > 0) {
        // NoUpdate makes the first well current without selecting it. The call below fills the
        // controls even if that row was current already and no signal came.
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        ShowCurveStyle(CurrentWell());
    } else {
        // With no wells the check boxes are still unchecked, so this disables all three frames.
        EnableFrames();
    }
}

F_line::~F_line()
{
    // m_picker is a QPointer and reads null once the picker is gone, so a picker already deleted
    // by C_cncl_Click is not deleted twice. Deleting it here, in the destructor's body, means the
    // dialog's members still exist while the picker is destroyed.
    if (m_picker)
        delete m_picker.data();
}

void F_line::LoadStyleDialog()
{
    const Session& s = S();
    CurveFileForPlot(s, m_count, m_curveFile);
    // The kind of curves is told from the file name: the plot shows rates exactly when its curve
    // file is the one CurveFileName gives for rates.
    m_rates = m_curveFile == plotstyle::CurveFileName(true);
    const std::vector<plotstyle::CurveStyle> styles = plotstyle::ReadCurveNumbers(
        platform::ResolveFile(s.Folders.TestFolder, m_curveFile), m_count, ScreenFontNames());
    // The arrays get at least one entry even when the plot has no curves; the copying loop below
    // then does not run.
    const int n = std::max(1, m_count);
    Fit(m_work.SymbolShown, n);
    Fit(m_work.LineShown, n);
    Fit(m_work.CircleShown, n);
    Fit(m_work.SymbolSize, n);
    Fit(m_work.SymbolColor, n);
    Fit(m_work.SymbolFontIndex, n);
    Fit(m_work.SymbolNumber, n);
    Fit(m_work.LineWidth, n);
    Fit(m_work.LineColor, n);
    Fit(m_work.CircleWidth, n);
    Fit(m_work.CircleRadius, n);
    Fit(m_work.CircleColor, n);
    Fit(m_work.SymbolFontName, n);
    // The arrays count from 1 and the vector from 0, so well 1 takes styles[0] and well m_count
    // the entry m_count - 1. Font names are not copied: StyleOf looks them up again from the
    // index.
    for (int i = 1; i <= m_count; ++i) {
        const plotstyle::CurveStyle& c = styles[static_cast<size_t>(i - 1)];
        m_work.SymbolShown(i) = c.SymbolShown;
        m_work.LineShown(i) = c.LineShown;
        m_work.CircleShown(i) = c.CircleShown;
        m_work.SymbolSize(i) = c.SymbolSize;
        m_work.SymbolColor(i) = c.SymbolColor;
        m_work.SymbolFontIndex(i) = c.FontIndex;
        m_work.SymbolNumber(i) = c.SymbolNumber;
        m_work.LineWidth(i) = c.LineWidth;
        m_work.LineColor(i) = c.LineColor;
        m_work.CircleWidth(i) = c.CircleWidth;
        m_work.CircleRadius(i) = c.CircleRadius;
        m_work.CircleColor(i) = c.CircleColor;
    }
}

// The well number comes from the item's data, not from its row. Without a current item the result
// is 0, which is no valid well, and callers test for it.
int F_line::CurrentWell() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void F_line::ShowCurveStyle(int well)
{
    if (well < 1 || well > m_count)
        return;
    // Only the value 1 counts as shown; any other leaves the box unchecked.
    m_symbol->setChecked(m_work.SymbolShown(well) == 1);
    m_line->setChecked(m_work.LineShown(well) == 1);
    m_circle->setChecked(m_work.CircleShown(well) == 1);
    // The names must match those given in the constructor: findChild returns null for an unknown
    // name, and the result is used unchecked.
    const auto set = [this](const char* name, int v) {
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::number(v));
    };
    set("T_Ssize", m_work.SymbolSize(well));
    set("T_lw", m_work.LineWidth(well));
    set("T_cw", m_work.CircleWidth(well));
    set("T_cr", m_work.CircleRadius(well));
    set("T_nfont", m_work.SymbolFontIndex(well));
    set("T_nsymb", m_work.SymbolNumber(well));
    const auto back = [this](const char* name, int32_t colour) {
        platform::SetBackColor(
            findChild<QWidget*>(QString::fromLatin1(name)), platform::ColorFromValue(colour));
    };
    back("C_colS", m_work.SymbolColor(well));
    back("C_colL", m_work.LineColor(well));
    back("C_colC", m_work.CircleColor(well));
    QFont font = m_symbolButton->font();
    const QStringList& fonts = ScreenFontFamilies();
    const int index = m_work.SymbolFontIndex(well);
    // An index outside the font list leaves the button with the family it already has.
    if (index >= 0 && index < fonts.size())
        font.setFamily(fonts[index]);
    // The sample on the button is always 14 points, whatever the well's SymbolSize.
    font.setPointSize(14);
    m_symbolButton->setFont(font);
    m_symbolButton->setText(
        QString::fromStdString(plotstyle::SymbolText(m_work.SymbolNumber(well))));
    // setChecked does not emit clicked, so the frames have to be brought into line here.
    EnableFrames();
}

void F_line::EnableFrames()
{
    m_frSymbol->setEnabled(m_symbol->isChecked());
    m_frLine->setEnabled(m_line->isChecked());
    m_frCircle->setEnabled(m_circle->isChecked());
}

// The object name picks the array: leaving "T_cr", for example, hands CircleRadius to
// ApplyCurveStyle. A control with a name not listed here changes nothing, so a new size box needs
// its own branch as well as the event filter.
void F_line::Store(QWidget* control)
{
    const QString name = control->objectName();
    Array1D<uint8_t>* values = nullptr;
    if (name == QLatin1String("Ch_symbol"))
        values = &m_work.SymbolShown;
    else if (name == QLatin1String("Ch_line"))
        values = &m_work.LineShown;
    else if (name == QLatin1String("Ch_circle"))
        values = &m_work.CircleShown;
    else if (name == QLatin1String("T_Ssize"))
        values = &m_work.SymbolSize;
    else if (name == QLatin1String("T_lw"))
        values = &m_work.LineWidth;
    else if (name == QLatin1String("T_cw"))
        values = &m_work.CircleWidth;
    else if (name == QLatin1String("T_cr"))
        values = &m_work.CircleRadius;
    if (values)
        ApplyCurveStyle(this, control, *values);
}

bool F_line::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* w = qobject_cast<QWidget*>(watched))
            Store(w);
    // The event is passed on after storing, so the control still does its own handling of the lost
    // focus.
    return QDialog::eventFilter(watched, event);
}

void F_line::Lst_curve_Click() { ShowCurveStyle(CurrentWell()); }

void F_line::Lst_curve_MouseDown(const QPoint&) { ListSelectPopup(m_list); }

void F_line::C_symbol_Click()
{
    // Only one picker exists at a time. Once it is destroyed the QPointer turns null and the next
    // click makes a new one.
    if (m_picker)
        return;
    m_picker = new F_symbol(this);
    m_picker->show();
}

void F_line::SymbolCurve()
{
    const auto number = [this](const char* name) {
        return text::TypedNumber(
            findChild<QLineEdit*>(QString::fromLatin1(name))->text().toStdString());
    };
    const int font = static_cast<int>(number("T_nfont"));
    const int symbol = static_cast<int>(number("T_nsymb"));
    // A symbol number outside 1 to MaxSymbolNumber stores nothing, neither symbol nor font. The
    // font index is not checked here; ShowCurveStyle and StyleOf check it before they look up a
    // family.
    if (symbol >= 1 && symbol <= plotstyle::MaxSymbolNumber) {
        std::vector<bool> selected(static_cast<size_t>(m_list->count()));
        for (int i = 0; i < m_list->count(); ++i)
            selected[static_cast<size_t>(i)] = m_list->item(i)->isSelected();
        // ListTargets works with list positions, so each one is translated to its well number
        // before m_work is touched.
        for (int p : ListTargets(selected, m_list->currentRow())) {
            const int well = m_list->item(p)->data(Qt::UserRole).toInt();
            m_work.SymbolFontIndex(well) = static_cast<int16_t>(font);
            m_work.SymbolNumber(well) = static_cast<uint8_t>(symbol);
        }
    }
    // Refreshes the button's sample and also puts the stored numbers back into the hidden boxes,
    // so a rejected entry such as 0 does not linger there.
    ShowCurveStyle(CurrentWell());
}

namespace {

// The reverse of the copying in LoadStyleDialog, for one well counted from 1. The font name is set
// only when the index lies within the screen fonts; otherwise it keeps the value a new CurveStyle
// has.
plotstyle::CurveStyle StyleOf(const plot::CurveStyles& w, int i)
{
    plotstyle::CurveStyle c;
    c.SymbolShown = w.SymbolShown(i);
    c.LineShown = w.LineShown(i);
    c.CircleShown = w.CircleShown(i);
    c.SymbolSize = w.SymbolSize(i);
    c.SymbolColor = w.SymbolColor(i);
    c.FontIndex = w.SymbolFontIndex(i);
    c.SymbolNumber = w.SymbolNumber(i);
    c.LineWidth = w.LineWidth(i);
    c.LineColor = w.LineColor(i);
    c.CircleWidth = w.CircleWidth(i);
    c.CircleRadius = w.CircleRadius(i);
    c.CircleColor = w.CircleColor(i);
    const QStringList& fonts = ScreenFontFamilies();
    if (c.FontIndex >= 0 && c.FontIndex < fonts.size())
        c.FontName = fonts[c.FontIndex].toStdString();
    return c;
}

// Returns false once the user has been told of a FileError, so callers need no message of their
// own. Other exceptions pass through.
bool WriteReported(const std::string& path, const std::string& content)
{
    try {
        platform::WriteFileAtomic(path, content);
        return true;
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, platform::MainWindow());
        return false;
    }
}

} // namespace

void F_line::C_apply_Click()
{
    const Session& s = S();
    std::vector<plotstyle::CurveStyle> styles;
    // The styles of all wells are written in well order, changed or not, because an entry's place
    // is what links it to its well on loading.
    for (int i = 1; i <= m_count; ++i)
        styles.push_back(StyleOf(m_work, i));
    // The file has to be written before the plot is told to reload. If writing fails, the plot is
    // left alone and the edits remain in m_work.
    if (!WriteReported(platform::ResolveFile(s.Folders.TestFolder, m_curveFile),
            plotstyle::CurveFileText(styles)))
        return;
    // Without a plot window the file is still written and only the redraw is left out.
    if (F_plot* plot = F_plot::Current()) {
        plot->OpenViewCurve();
        plot->Plot();
    }
}

void F_line::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

void F_line::C_cncl_Click()
{
    // The picker goes before the dialog it works on is closed. The destructor covers a dialog that
    // ends without passing through here.
    if (m_picker)
        delete m_picker.data();
    CloseModalForm(this);
}

// The style is taken from the working copy, so edits not yet applied are included. It goes to the
// application folder, not the test's, and the plot is not redrawn.
void F_line::C_M_Click()
{
    const int well = CurrentWell();
    if (well < 1)
        return;
    WriteReported(platform::ResolveFile(S().Folders.AppFolder, "curve.opn"),
        plotstyle::TemplateText(StyleOf(m_work, well)));
}

void F_line::C_help_Click() { ShowHelpTopic(this, 2424); }

} // namespace quelmora
