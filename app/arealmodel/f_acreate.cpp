/*
 * Lets the user pick a conceptual scheme for an analytical model, or shows that scheme read-only
 * for an existing model folder. User actions on the scheme go to m_choice, which holds the state
 * and applies its rules; Sync then writes that state back into the lists, option buttons, check
 * boxes and picture. The number boxes stand apart from this loop: their text is corrected when
 * they lose focus. Show opens the dialog as a modal form, while ShowView shows it first and then
 * lets ShowScheme fix the choice and lock the controls. Both modes share one constructor and
 * differ later through m_view, which decides how the dialog closes.
 */
#include "f_acreate.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/platform/appstate.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

namespace quelmora {

namespace {

// Positions are written in twips at 15 to the pixel, and the integer division drops the remainder:
// 372 twips give 24 pixels, which Twips turns back into 360, not 372.
constexpr int Px(int twips) { return twips / 15; }
constexpr int Twips(int px) { return px * 15; }

Session& S() { return platform::AppSession(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The decimal separator is forced to a dot, so a number text such as "12,5" appears as "12.5",
// like the texts typed into the boxes here.
QString Shown(float v)
{
    return Q(text::GeneralNumberText(v)).replace(QLatin1Char(','), QLatin1Char('.'));
}

// One row describes a number box: the object names of box and label, the two captions, and the
// text the box starts with.
struct BoxDesign
{
    const char* Name;
    const char* Label;
    const char* En;
    const char* Ru;
    const char* Design;
};
// The order matters: the constructor puts rows 0 to 3 in the dimensions frame and rows 4 and 5 in
// the origin frame, and gives row 3 the water level tip. The names are also the keys for Box and
// LeaveBox, so renaming one means changing it there too.
const BoxDesign Boxes[] = {
    { "T_xx", "L_xx", "Model length", "Длина модели, м", "2000" },
    { "T_yy", "L_yy", "Model width", "Ширина модели, м", "1000" },
    { "T_zz", "L_zz", "Model thickness,  D", "Высота модели, м", "45" },
    { "T_head", "L_head", "Static water level,  Ho", "Статический уровень, м", "70" },
    { "T_X0", "L_X0", "Xo", "Xo", "0" },
    { "T_Y0", "L_Y0", "Yo", "Yo", "0" },
};

} // namespace

F_Acreate::F_Acreate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Acreate"));
    // The dialog deletes itself once closed, so a pointer returned by Show or ShowView must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool en = S().IsEnglish;
    auto tr = [en](const char* e, const char* r) {
        return en ? QString::fromUtf8(e) : QString::fromUtf8(r);
    };
    setWindowTitle(tr("Create analytical model", "Создание аналитической модели"));
    setFixedSize(Px(13215), Px(8085));

    m_choose = new QLabel(tr("Choose conceptual scheme:", "Выбор схемы:"), this);
    m_choose->setObjectName(QStringLiteral("L_choose"));
    m_choose->move(Px(120), Px(120));
    m_show1 = new QGroupBox(this);
    m_show1->setObjectName(QStringLiteral("Fr_Show1"));
    // Up to the boundary frame, not a pixel under it.
    m_show1->setGeometry(0, Px(360), Px(9000), Px(1335));
    m_schema = new QListWidget(m_show1);
    m_schema->setObjectName(QStringLiteral("Lst_schema"));
    m_schema->setGeometry(Px(120), 0, Px(2535), Px(1260));
    m_sub = new QListWidget(m_show1);
    m_sub->setObjectName(QStringLiteral("Lst_subSchema"));
    m_sub->setGeometry(Px(2760), 0, Px(6135), Px(1260));
    m_img = new QLabel(this);
    m_img->setObjectName(QStringLiteral("Img"));

    m_bound = new QGroupBox(tr("Boundary conditions", "Граничные условия"), this);
    m_bound->setObjectName(QStringLiteral("Fr_bound"));
    m_bound->setGeometry(Px(9000), Px(240), Px(4095), Px(2535));
    const auto boundNames = amodel::BoundaryOptionNames(en);
    for (int k = 0; k < 6; ++k) {
        auto* option = new QRadioButton(Q(boundNames[static_cast<size_t>(k)]), m_bound);
        option->setObjectName(QStringLiteral("Op_bound(%1)").arg(k));
        option->setGeometry(Px(120), Px(300 + 360 * k), Px(3900), Px(300));
        // A boundary click only records the choice. Sync is not needed for the buttons themselves,
        // because radio buttons under one parent already exclude each other.
        connect(option, &QRadioButton::clicked, this, [this, k] { m_choice.SelectBoundary(k); });
        m_opBound[static_cast<size_t>(k)] = option;
    }
    m_opBound[0]->setChecked(true);

    m_show2 = new QGroupBox(this);
    m_show2->setObjectName(QStringLiteral("Fr_Show2"));
    m_show2->setGeometry(Px(9000), Px(2880), Px(4095), Px(4455));
    m_aniz = new QGroupBox(tr("Anisotropy", "Анизотропия"), m_show2);
    m_aniz->setObjectName(QStringLiteral("Fr_aniz"));
    m_aniz->setGeometry(0, 0, Px(4095), Px(1335));
    const char* anizNames[2][2]
        = { { "Horizontal anisotropic aquifer", "Планово-анизотропный пласт" },
              { "Profile anisotropic leaky aquifer", "Профильно-анизотропный пласт" } };
    for (int k = 0; k < 2; ++k) {
        auto* box = new QCheckBox(tr(anizNames[k][0], anizNames[k][1]), m_aniz);
        box->setObjectName(QStringLiteral("Ch_aniz(%1)").arg(k));
        box->setGeometry(Px(120), Px(300 + 420 * k), Px(3900), Px(300));
        connect(box, &QCheckBox::clicked, this, [this, k] { Ch_aniz_Click(k); });
        m_chAniz[static_cast<size_t>(k)] = box;
    }
    auto* dims = new QGroupBox(tr("Model dimensions, m", "Параметры модели"), m_show2);
    dims->setObjectName(QStringLiteral("Fr_ModParam"));
    dims->setGeometry(0, Px(1440), Px(4095), Px(1935));
    auto* origin = new QGroupBox(tr("Coordinate origin, m", "Начало координат, м"), m_show2);
    origin->setObjectName(QStringLiteral("Fr_coord0"));
    origin->setGeometry(0, Px(3480), Px(4095), Px(900));
    for (int i = 0; i < 6; ++i) {
        const BoxDesign& b = Boxes[i];
        // The dimension boxes stack in steps of 390 twips, so row 3 lies at 1470 twips, or 98
        // pixels. The two origin boxes share one line at 600 and 2600 twips, each with its label
        // 24 pixels to the left.
        QWidget* frame = i < 4 ? static_cast<QWidget*>(dims) : origin;
        const int x = i < 4 ? Px(2400) : Px(600 + 2000 * (i - 4));
        const int y = i < 4 ? Px(300 + 390 * i) : Px(360);
        auto* label = new QLabel(tr(b.En, b.Ru), frame);
        label->setObjectName(QLatin1String(b.Label));
        label->move(i < 4 ? Px(120) : x - Px(360), y);
        auto* box = new QLineEdit(QLatin1String(b.Design), frame);
        box->setObjectName(QLatin1String(b.Name));
        box->setMaxLength(15);
        box->setGeometry(x, y, Px(1400), Px(288));
        // Routes the focus-out of the box to eventFilter, where its text is corrected.
        box->installEventFilter(this);
        if (i == 3) {
            const QString tip
                = tr("Static water level is measured in meters above the model bottom",
                    "Статический уровень измеряется от подошвы модели");
            box->setToolTip(tip);
            label->setToolTip(tip);
        }
    }
    SelectTextOnFocusAll(this);

    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take the Enter key.
        b->setAutoDefault(false);
        b->setGeometry(Px(left), Px(7560), Px(1212), Px(372));
        return b;
    };
    m_next = button("C_next", tr("Layer settings: 1 / 1", "Расположение слоев: 1 / 1"), 120);
    m_next->resize(Px(2415), Px(375));
    m_create = button("C_create", tr("Create...", "Создать..."), 9240);
    // Creating a model is not offered: the command has no action.
    m_create->setEnabled(false);
    SetDefaultButtons(this, m_create, nullptr);
    m_cncl = button("C_cncl", tr("Cancel", "Отмена"), 10560);
    m_help = button("C_help", tr("Help...", "Справка..."), 11880);
    // Close occupies the same place as Help and stays hidden until ShowScheme hides Help and shows
    // it instead.
    m_close = button("C_close", tr("Close", "Закрыть"), 11880);
    m_close->hide();
    connect(m_next, &QPushButton::clicked, this, &F_Acreate::C_next_Click);
    connect(m_cncl, &QPushButton::clicked, this, &F_Acreate::C_cncl_Click);
    connect(m_help, &QPushButton::clicked, this, &F_Acreate::C_help_Click);
    connect(m_close, &QPushButton::clicked, this, &F_Acreate::C_close_Click);

    for (const auto& name : amodel::SchemeGroupNames(en))
        m_schema->addItem(Q(name));
    // The sub-scheme list is refilled for each group chosen: it is made wide enough for the
    // longest sub-scheme of every group at once, and keeps that width whichever group is shown.
    QStringList subSchemes;
    // Relies on the group list having been filled just above, since its count drives the loop.
    for (int group = 0; group < m_schema->count(); ++group)
        for (const auto& name : amodel::SubSchemeNames(group, en))
            subSchemes << Q(name);
    FitBoxToTexts(m_sub, subSchemes);
    // Changing the current row from code also emits this signal. Without the m_syncing test, Sync
    // would re-enter itself through the handlers, and clearing the sub-scheme list could pass row
    // -1 to the choice.
    connect(m_schema, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            Lst_schema_Click(row);
    });
    connect(m_sub, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            Lst_subSchema_Click(row);
    });
    // Brings the controls to the starting state of m_choice and loads the first picture; it has to
    // come after all the controls exist.
    Sync();
}

F_Acreate* F_Acreate::Show(QWidget* parent)
{
    auto* dialog = new F_Acreate(parent);
    OpenModalForm(dialog);
    return dialog;
}

F_Acreate* F_Acreate::ShowView(QWidget* parent, const std::string& modelFolder)
{
    auto* dialog = new F_Acreate(parent);
    CenterOnScreen(dialog);
    dialog->show();
    dialog->ShowScheme(modelFolder);
    return dialog;
}

// Finds a number box by its object name, giving null for an unknown one. Callers use the result
// directly, so the name must be one from the Boxes table.
QLineEdit* F_Acreate::Box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

bool F_Acreate::PictureShown() const { return !m_img->pixmap().isNull(); }

std::string F_Acreate::PicturePath(const std::string& key)
{
    const std::string folder = platform::ResolveFile(S().Folders.ResourceFolder, "PICTURE");
    return platform::ResolveFile(folder + "/", key);
}

void F_Acreate::Lst_schema_Click(int group)
{
    m_choice.SelectGroup(group);
    Sync();
}

void F_Acreate::Lst_subSchema_Click(int subScheme)
{
    m_choice.SelectSubScheme(subScheme);
    Sync();
}

void F_Acreate::Ch_aniz_Click(int k)
{
    // The box has already toggled when clicked arrives, so isChecked is the state the user asked
    // for. The choice may settle on something else, and Sync then shows what it settled on.
    m_choice.ClickAnisotropy(k, m_chAniz[static_cast<size_t>(k != 0)]->isChecked());
    Sync();
}

void F_Acreate::C_next_Click()
{
    m_choice.NextLayerSetting();
    Sync();
}

// The controls show the choice's state after its rules ran.
void F_Acreate::Sync()
{
    const bool en = S().IsEnglish;
    m_syncing = true;
    if (m_schema->currentRow() != m_choice.Group())
        m_schema->setCurrentRow(m_choice.Group());
    const auto subs = amodel::SubSchemeNames(m_choice.Group(), en);
    // The list is refilled only when the number of entries or the first caption differs, which
    // leaves it untouched while the user moves within one group. Groups must therefore differ in
    // at least one of these two.
    if (m_sub->count() != static_cast<int>(subs.size())
        || (m_sub->count() > 0 && m_sub->item(0)->text() != Q(subs.front()))) {
        m_sub->clear();
        for (const auto& s : subs)
            m_sub->addItem(Q(s));
    }
    // A refilled list has no current row, so this also selects the sub-scheme after a change of
    // group.
    if (m_sub->currentRow() != m_choice.SubScheme())
        m_sub->setCurrentRow(m_choice.SubScheme());
    // The guard can end here because the buttons and check boxes below are connected to clicked,
    // which setChecked does not emit.
    m_syncing = false;

    const bool bounds = m_choice.BoundaryAvailable();
    m_opBound[static_cast<size_t>(m_choice.Boundary())]->setChecked(true);
    m_bound->setEnabled(bounds);
    SetEnabledAll(bounds, m_opBound);
    for (int k = 0; k < 2; ++k) {
        m_chAniz[static_cast<size_t>(k)]->setChecked(m_choice.Anisotropy(k));
        m_chAniz[static_cast<size_t>(k)]->setEnabled(m_choice.AnisotropyEnabled(k));
    }
    m_aniz->setEnabled(m_choice.AnisotropyEnabled(0) || m_choice.AnisotropyEnabled(1));
    m_next->setEnabled(m_choice.LayerSettingCount() > 1);
    m_next->setText(Q(m_choice.LayerSettingCaption(en)));
    ShowSchemePicture(m_choice.Current().PictureKey);
}

void F_Acreate::ShowSchemePicture(const std::string& key)
{
    m_pictureKey = key;
    // Read where it lies: the resource folder may be read-only.
    QImageReader reader(Q(PicturePath(key)));
    // The picture format is taken from the file's content, so its extension does not matter.
    reader.setDecideFormatFromContent(true);
    // A missing or undecodable file yields a null image; the label is then emptied and shrunk to
    // nothing, and PictureShown returns false.
    const QImage image = reader.canRead() ? reader.read() : QImage();
    const QPixmap picture = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    m_img->setPixmap(picture);
    m_img->resize(picture.isNull() ? QSize(0, 0) : picture.size());
    const int w = Twips(m_img->width()), h = Twips(m_img->height());
    // Centres the picture under the two lists, in twips. With list widths of 169 and 409 pixels
    // (8670 twips) and a picture 400 pixels wide (6000), left is 1335 twips, or 89 pixels. The
    // absolute value keeps the offset from going negative for a picture wider than the lists.
    const int left = std::abs(Twips(m_schema->width()) + Twips(m_sub->width()) - w) / 2;
    const int top = std::abs(Twips(height()) + 1300 - h) / 2;
    m_img->move(Px(left), Px(top));
}

void F_Acreate::ShowScheme(const std::string& modelFolder)
{
    // Set before anything can close the dialog, as reject and closeEvent choose their path by it.
    m_view = true;
    setWindowTitle(S().IsEnglish ? QStringLiteral("Conceptual scheme") : QStringLiteral("Схема"));
    SetVisibleAll(false, QList<QWidget*> { m_create, m_cncl, m_help, m_choose, m_next });
    m_close->show();
    // The model window opens every model as a confined aquifer with a fully penetrating well,
    // no boundary, 2000 m by 1000 m by 45 m from the origin.
    m_choice.SelectGroup(0);
    m_choice.SelectBoundary(0);
    Sync();
    // Must follow Sync, which sets the enabled state of the boundary frame from the choice and
    // would undo the lock.
    SetEnabledAll(false, QList<QWidget*> { m_show1, m_show2, m_bound });
    Box("T_xx")->setText(QStringLiteral("2000"));
    Box("T_yy")->setText(QStringLiteral("1000"));
    Box("T_zz")->setText(QStringLiteral("45"));
    Box("T_X0")->setText(QStringLiteral("0"));
    Box("T_Y0")->setText(QStringLiteral("0"));
    try {
        text::FreeFormatReader r
            = text::FreeFormatReader::Open(platform::ResolveFile(modelFolder, "layer.am"));
        // The static level is the fourth number of the file; the three before it are read only to
        // get past them.
        for (int i = 0; i < 3; ++i)
            r.ReadSingle();
        Box("T_head")->setText(Shown(r.ReadSingle()));
    } catch (const text::FileError&) {
        // No static level to show.
        Box("T_head")->clear();
    }
}

// The correction runs before the box handles its own focus-out, and the event is then passed on so
// that the box still receives it.
bool F_Acreate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            LeaveBox(box);
    return QDialog::eventFilter(watched, event);
}

// Origin coordinates may be negative and return early. The other boxes are clamped to positive,
// and the three model dimensions are also held to at least 0.01: a leading number of 0.005 becomes
// 0.01 in T_xx, while T_head keeps what the clamp left.
void F_Acreate::LeaveBox(QLineEdit* box)
{
    const QString name = box->objectName();
    if (name == QLatin1String("T_X0") || name == QLatin1String("T_Y0")) {
        ClampTextSignedLive(box);
        return;
    }
    ClampTextPositive(box);
    if (name != QLatin1String("T_head") && text::LeadingNumber(box->text().toStdString()) < 0.01)
        box->setText(QStringLiteral("0.01"));
}

void F_Acreate::C_cncl_Click() { CloseModalForm(this); }

void F_Acreate::C_close_Click() { close(); }

void F_Acreate::C_help_Click() { ShowHelpTopic(this, 3100); }

// QDialog calls this for the Escape key. The base version is not used, so that Escape takes the
// same path as the visible button: Close in the view, Cancel otherwise.
void F_Acreate::reject()
{
    if (m_view)
        close();
    else
        C_cncl_Click();
}

void F_Acreate::closeEvent(QCloseEvent* event)
{
    // The read-only view leaves the main window to the dialog that opened it.
    if (!m_view)
        ReleaseMainWindow(this);
    // Accepting lets the close go through, and with it the deletion requested in the constructor.
    event->accept();
}

} // namespace quelmora
