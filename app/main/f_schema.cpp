/*
 * Lets the user choose a conceptual scheme by group, boundary condition and boundary position,
 * with its pictures and a description. The three lists and the picture buttons only change
 * m_choice; Sync then brings the controls, the session and the picture into line with it. Because
 * the session is changed while the user is still browsing, Form_Load saves the scheme key and
 * boundary position first and Cancel puts them back. The text of the Memory link decides what OK
 * does: take the scheme into the session after checks, or hand its key to the editor. F_img is a
 * separate window with the picture at full size.
 */
#include "f_schema.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/checks.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int TwipsPerPixel = 15;

// A resource folder and a name inside it, found without regard to case.
std::string ResourcePath(const std::string& folder, const std::string& name)
{
    // Folder and file are resolved one after the other, so a difference in case is bridged in
    // either part.
    const std::string resolved = platform::ResolveFile(S().Folders.ResourceFolder, folder);
    return platform::ResolveFile(resolved + "/", name);
}

} // namespace

F_schema::F_schema(SetupLinks links, QWidget* parent)
    : QDialog(parent)
    , m_links(std::move(links))
    , m_choice(S().IsEnglish)
{
    setObjectName(QStringLiteral("F_schema"));
    // Closing leaves the object alive; deleting it is up to its parent or creator.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Choose conceptual scheme"));

    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SSTab"));
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    m_tab->addTab(page0, QStringLiteral("Conceptual scheme"));
    m_tab->addTab(page1, QStringLiteral("Information (in Russian)"));

    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_schema = combo("Cmb_schema");
    m_kind = combo("Cmb_kind");
    m_limit = combo("Cmb_limit");
    m_lSchema = label("L_schema", "Conceptual scheme:");
    m_lKind = label("L_kind", "Boundary condition:");
    m_lLimit = label("L_limit", "Boundary position:");
    m_number = label("L_number", "");
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_image = new QLabel(page0);
    m_image->setObjectName(QStringLiteral("Img"));
    // A QLabel has no click signal, so presses on the picture are caught in eventFilter.
    m_image->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("C_next(%1)").arg(i));
        // The index is captured by value, so each button keeps its own: 0 steps back, 1 steps
        // forward.
        connect(b, &QPushButton::clicked, this, [this, i] { C_next_Click(i); });
        m_next.push_back(b);
    }
    m_info = new QTextBrowser(page1);
    m_info->setObjectName(QStringLiteral("RT_info"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("C_OK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("C_cncl"));
    SetDefaultButtons(this, m_ok, m_cancel);
    m_help = new QPushButton(QStringLiteral("Help..."), this);
    m_help->setObjectName(QStringLiteral("C_help"));

    auto* page0Layout = new QVBoxLayout(page0);
    page0Layout->addWidget(m_image, 1, Qt::AlignCenter);
    (new QVBoxLayout(page1))->addWidget(m_info);
    auto* lists = new QGridLayout;
    lists->addWidget(m_lSchema, 0, 0);
    lists->addWidget(m_schema, 0, 1, 1, 3);
    lists->addWidget(m_lKind, 1, 0);
    lists->addWidget(m_kind, 1, 1);
    lists->addWidget(m_lLimit, 1, 2);
    lists->addWidget(m_limit, 1, 3);
    auto* pictures = new QHBoxLayout;
    pictures->addStretch();
    pictures->addWidget(m_next[0]);
    pictures->addWidget(m_number);
    pictures->addWidget(m_next[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(pictures);
    layout->addWidget(m_tab, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    // activated is sent only for a choice by the user. currentIndexChanged would also answer the
    // setCurrentIndex calls in FillLists and lead back into Sync.
    connect(m_schema, &QComboBox::activated, this, &F_schema::Cmb_schema_Click);
    connect(m_kind, &QComboBox::activated, this, &F_schema::Cmb_kind_Click);
    connect(m_limit, &QComboBox::activated, this, &F_schema::Cmb_limit_Click);
    connect(m_ok, &QPushButton::clicked, this, &F_schema::C_OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &F_schema::C_cncl_Click);
    connect(m_help, &QPushButton::clicked, this, &F_schema::C_help_Click);

    m_img = new F_img(this);
}

F_schema::~F_schema() = default;

// The mode is carried by the text of a shared widget, so the result can change as soon as that
// text is altered. Without the link the dialog counts as opened outside the editor.
bool F_schema::InEditor() const
{
    return m_links.Memory && m_links.Memory->text() == QStringLiteral("Editor");
}

void F_schema::Open()
{
    Form_Load();
    OpenModalForm(this);
}

void F_schema::Form_Load()
{
    Session& s = S();
    const bool english = s.IsEnglish;
    // Saved before the editor's header is read below, so that Cancel returns to the key of the
    // open test and not to the one from the header.
    m_savedSchemeKey = s.Analysis.SchemeKey;
    m_savedBoundaryPosition = s.Analysis.BoundaryPosition;
    if (!InEditor()) {
        if (m_links.Memory)
            m_links.Memory->setText(QStringLiteral("Schema"));
    } else {
        // The editor's header holds the scheme being edited.
        try {
            auto r = text::FreeFormatReader::Open(
                platform::ResolveFile(s.Folders.TestFolder, s.Folders.TestName + ".eat"));
            // The key comes after the first line of the file, which is skipped.
            r.ReadLine();
            s.Analysis.SchemeKey = r.ReadText();
        } catch (const text::FileError&) {
            // Without a readable header the open test's scheme is shown.
        }
    }
    m_tab->setCurrentIndex(0);
    if (!english) {
        setWindowTitle(QStringLiteral("Выбор расчетной схемы"));
        m_cancel->setText(QStringLiteral("Отмена"));
        m_help->setText(QStringLiteral("Справка..."));
        m_tab->setTabText(0, QStringLiteral("Схема"));
        m_tab->setTabText(1, QStringLiteral("Информация"));
        m_lSchema->setText(QStringLiteral("Схема:"));
        m_lKind->setText(QStringLiteral("Граничное условие:"));
        m_lLimit->setText(QStringLiteral("Ограничение:"));
    } else {
        // The description is in Russian only, so the English interface cannot turn to its page.
        m_tab->setTabEnabled(1, false);
    }
    // Emptied first, or a second opening would append the groups again. The order of the entries
    // matters: the row is used directly as the group index of m_choice.
    m_schema->clear();
    for (const scheme::GroupEntry& g : scheme::Groups())
        m_schema->addItem(english ? QString::fromUtf8(g.English) : QString::fromUtf8(g.Russian));
    m_limit->clear();
    // The row is the limit index passed to SelectLimit: 0 for left or right, 1 for top or bottom.
    m_limit->addItem(english ? QStringLiteral("Left / Right") : QStringLiteral("Слева / Справа"));
    m_limit->addItem(english ? QStringLiteral("Top / Bottom") : QStringLiteral("Кровля / Подошва"));
    // Built anew so that it follows the current language and keeps nothing from an earlier
    // opening; the session's key and position then set the starting selection.
    m_choice = scheme::SchemeChoice(english);
    m_choice.SelectFromKey(s.Analysis.SchemeKey, s.Analysis.BoundaryPosition);
    Sync();
}

void F_schema::FillLists()
{
    const bool english = S().IsEnglish;
    const auto kinds = scheme::KindList(m_choice.Group());
    if (m_kind->count() != m_choice.KindCount()) {
        m_kind->clear();
        for (int i = 0; i < m_choice.KindCount(); ++i) {
            const scheme::KindEntry& k = kinds[static_cast<size_t>(i)];
            m_kind->addItem(QString::fromUtf8(english ? k.English : k.Russian));
        }
    }
    // A negative index, as when no group is chosen, leaves a combo box without a selection.
    m_schema->setCurrentIndex(m_choice.Group());
    m_kind->setCurrentIndex(m_choice.Kind());
    m_limit->setCurrentIndex(m_choice.Limit());
    m_kind->setEnabled(m_choice.KindEnabled());
    m_lKind->setEnabled(m_choice.KindEnabled());
    m_limit->setEnabled(m_choice.LimitEnabled());
    m_lLimit->setEnabled(m_choice.LimitEnabled());
}

// The common last step of a change to m_choice. A handler that skipped it would leave the lists,
// the session and the picture showing the former choice.
void F_schema::Sync()
{
    FillLists();
    // Without a chosen group the session keeps its key and position instead of receiving an
    // incomplete choice.
    if (m_choice.Group() >= 0) {
        Session& s = S();
        s.Analysis.SchemeKey = m_choice.SchemeKey();
        s.Analysis.BoundaryPosition = m_choice.BoundaryPosition();
    }
    m_number->setText(Q(m_choice.NumberText()));
    // A scheme with a single picture needs no stepping, so both buttons disappear.
    const bool several = m_choice.PictureCount() > 1;
    m_next[0]->setVisible(several);
    m_next[1]->setVisible(several);
    SetStepButtonEnabled(m_next[0], m_choice.PreviousEnabled());
    SetStepButtonEnabled(m_next[1], m_choice.NextEnabled());
    LoadPictureAndText();
}

std::string F_schema::PicturePath(int n) const
{
    return ResourcePath("PICTURE", scheme::PictureFileName(m_choice.Base(), n));
}

std::string F_schema::DescriptionPath() const { return ResourcePath("TXT", m_choice.Base()); }

void F_schema::LoadPictureAndText()
{
    // Sync also runs for changes that leave the picture alone, such as some boundary choices; the
    // files are then not read again. The pair is recorded before loading, so a file that failed is
    // tried again only after the base or the number has changed.
    if (m_shownBase == m_choice.Base() && m_shownPicture == m_choice.PictureNumber())
        return;
    m_shownBase = m_choice.Base();
    m_shownPicture = m_choice.PictureNumber();
    const bool english = S().IsEnglish;
    const QString missing = english ? QStringLiteral("The description is not available.")
                                    : QStringLiteral("Описание недоступно.");

    // Read in place: the format is taken from the content, whatever the name.
    QPixmap picture;
    // An empty base means there is nothing to look up. The pixmap stays null, which clears the
    // label and shrinks it to zero size.
    if (!m_choice.Base().empty()) {
        QImageReader reader(Q(PicturePath(m_choice.PictureNumber())));
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.canRead() ? reader.read() : QImage();
        if (!image.isNull())
            picture = QPixmap::fromImage(image);
    }
    m_image->setPixmap(picture);
    m_image->resize(picture.isNull() ? QSize(0, 0) : picture.size());
    // The enlarged window gets the same pixmap, so it cannot show the picture of an earlier
    // scheme.
    m_img->SetPicture(picture);

    std::string description;
    if (!m_choice.Base().empty()) {
        try {
            description = text::ReadTextFile(DescriptionPath());
        } catch (const text::FileError&) {
            description.clear();
        }
    }
    const QString text = Q(description);
    // A missing, unreadable or blank file gives the notice. Other text is shown as HTML only when
    // Qt takes it for rich text; plain text would lose its line breaks that way.
    if (text.trimmed().isEmpty())
        m_info->setPlainText(missing);
    else if (Qt::mightBeRichText(text))
        m_info->setHtml(text);
    else
        m_info->setPlainText(text);
}

void F_schema::CenterImage()
{
    // Places the picture at half the size difference: on a page 600 wide, a picture 400 wide
    // starts at 100. This undoes the shifts made by clicks with Shift or Ctrl.
    QWidget* page = m_tab->widget(0);
    m_image->move(std::abs(page->width() - m_image->width()) / 2,
        std::abs(page->height() - m_image->height()) / 2);
}

void F_schema::Cmb_schema_Click(int index)
{
    m_choice.SelectGroup(index);
    Sync();
}

void F_schema::Cmb_kind_Click(int index)
{
    m_choice.SelectKind(index);
    Sync();
}

void F_schema::Cmb_limit_Click(int index)
{
    m_choice.SelectLimit(index);
    Sync();
}

void F_schema::C_next_Click(int index)
{
    if (index == 1)
        m_choice.NextPicture();
    else
        m_choice.PreviousPicture();
    Sync();
}

bool F_schema::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        Img_MouseDown(e->button(), e->modifiers());
        // The press ends here and is not passed on to the label.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void F_schema::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }

void F_schema::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The enlarged picture stays above the dialog while it shows, also when the dialog is clicked
    // or comes back with the main window (a window manager may stack it below its owner then).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_img
        && m_img->isVisible())
        m_img->raise();
}

// A plain left click opens the enlarged picture and a plain right click centres the small one.
// With Shift the click moves the picture vertically, with Ctrl horizontally; Shift wins when both
// are held.
void F_schema::Img_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (!shift && !ctrl) {
        if (button == Qt::LeftButton) {
            m_img->adjustSize();
            // F_img is a window of its own, so move needs screen coordinates. It is centred across
            // the dialog: at a width of 640, a window 440 wide starts at 100 and one 840 wide at
            // -100, left of the dialog's edge. The vertical offset 100 / 15 gives 6 pixels.
            m_img->move(mapToGlobal(QPoint(
                (width() - m_img->width()) / 2, m_tab->y() + m_image->y() + 100 / TwipsPerPixel)));
            m_img->show();
            // Shown already but covered by the dialog (a click on the dialog), it comes up again.
            m_img->raise();
            platform::ActivateWindow(m_img);
            // The picture has no control of its own: the window itself takes the keys.
            m_img->setFocus(Qt::OtherFocusReason);
        } else if (button == Qt::RightButton) {
            CenterImage();
        }
        return;
    }
    // One click moves by a twentieth of the picture: 15 pixels for a height of 300. Below 20
    // pixels the division gives 0 and the picture stays put.
    const int dy = m_image->height() / 20;
    const int dx = m_image->width() / 20;
    // The left button moves down or right, another button up or left.
    if (shift)
        m_image->move(m_image->x(), m_image->y() + (button == Qt::LeftButton ? dy : -dy));
    else
        m_image->move(m_image->x() + (button == Qt::LeftButton ? dx : -dx), m_image->y());
}

void F_schema::C_OK_Click()
{
    Session& s = S();
    const std::string key = m_choice.ComposedKey();
    if (key.empty())
        return; // no group chosen yet: nothing to take
    if (!InEditor()) {
        // The new key is compared with the one saved on opening, because Sync has already
        // overwritten the key in the session. A null English text means there is no objection.
        const scheme::Refusal refusal = scheme::SlugTestRefusal(m_savedSchemeKey, key);
        if (refusal.English) {
            platform::ShowMessage({ refusal.English, refusal.Russian }, {},
                platform::MessageIcon::Information, platform::MessageButtons::Ok, this);
            return;
        }
        // CheckBoundaryData works on the session, so the key has to be there before the call. If
        // the check fails the dialog stays open, and Cancel can still restore the saved key.
        s.Analysis.SchemeKey = key;
        platform::ServiceNotifier notifier;
        if (CheckBoundaryData(s, notifier) != 0)
            return;
        if (m_links.EnableRunMenus)
            m_links.EnableRunMenus();
        // Variant and method belong to the scheme chosen before, so they are reset on each
        // accepted OK, even if the key is the same.
        s.Analysis.SchemeVariant = 0;
        s.Analysis.MethodName.clear();
        if (m_links.Memory)
            m_links.Memory->clear();
        if (m_links.NameSchemaStatusBar)
            m_links.NameSchemaStatusBar();
        m_img->hide();
        CloseForm();
        return;
    }
    if (m_links.SchemEditor)
        m_links.SchemEditor(key);
    // In the editor the choice goes only to the editor. The session's key, overwritten by the
    // header and by Sync, returns to that of the open test.
    s.Analysis.SchemeKey = m_savedSchemeKey;
    // The editor it holds takes the keys back: the dialog goes, its choice handed over.
    CloseForm();
    if (m_links.FocusEditor)
        m_links.FocusEditor();
}

void F_schema::C_cncl_Click()
{
    Session& s = S();
    // Browsing has already written to the session through Sync, so closing alone would not discard
    // the choice.
    s.Analysis.SchemeKey = m_savedSchemeKey;
    s.Analysis.BoundaryPosition = m_savedBoundaryPosition;
    const bool editor = InEditor();
    if (!editor && m_links.Memory)
        m_links.Memory->clear();
    CloseForm();
    if (editor && m_links.FocusEditor)
        m_links.FocusEditor();
}

void F_schema::C_help_Click()
{
    // A topic of 0 means there is no help for this choice, and the button does nothing.
    if (const int topic = scheme::HelpTopic(m_choice.Group(), m_choice.Kind()))
        ShowHelpTopic(this, topic);
}

void F_schema::CloseForm()
{
    if (m_closing)
        return;
    // Must be set before CloseModalForm: closeEvent treats a close without the flag as Cancel and
    // would undo a choice just accepted by OK.
    m_closing = true;
    m_img->hide();
    CloseModalForm(this);
    // The mark set by Form_Load is removed, while the editor's own mark has to survive the dialog.
    if (!InEditor() && m_links.Memory)
        m_links.Memory->clear();
}

void F_schema::closeEvent(QCloseEvent* event)
{
    // A close from the title bar counts as Cancel, so the session gets its saved values back.
    if (!m_closing) {
        C_cncl_Click();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

void F_schema::reject()
{
    // QDialog calls reject on Escape; going through Cancel restores the session, which the base
    // version would not do.
    if (!m_closing)
        C_cncl_Click();
}

// ---------------------------------------------------------------------------------------------

F_img::F_img(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_img"));
    // The scheme's picture at full size, over the scheme dialog. It takes the keys as it shows, so
    // that Escape hides it (and gives them back to the dialog) instead of cancelling the dialog.
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new QLabel(this);
    m_frame->setObjectName(QStringLiteral("Pict0"));
    m_frame->setFrameShape(QFrame::Box);
    // A child of the frame, so its position is counted from the frame's corner and it moves along
    // with it.
    m_picture = new QLabel(m_frame);
    m_picture->setObjectName(QStringLiteral("Pict"));
}

void F_img::SetPicture(const QPixmap& picture)
{
    // The margin is 300 / 15 = 20 pixels, added once around the picture and once around the frame.
    // A picture of 400 by 300 gets a frame of 420 by 320 and a window of 440 by 340, each inset by
    // 10. A null picture leaves a window of 40 by 40.
    constexpr int margin = 300 / TwipsPerPixel;
    m_picture->setPixmap(picture);
    m_picture->resize(picture.size());
    m_picture->move(margin / 2, margin / 2);
    m_frame->resize(picture.width() + margin, picture.height() + margin);
    m_frame->move(margin / 2, margin / 2);
    resize(m_frame->width() + margin, m_frame->height() + margin);
}

void F_img::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

// The labels do not handle presses themselves, so a click on the picture arrives here as well and
// hides the window.
void F_img::mousePressEvent(QMouseEvent*) { hide(); }

} // namespace quelmora
