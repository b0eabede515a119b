/*
 * Lets the user read data off a plot picture: a click on the picture becomes an axis value and a
 * row in a point list. DigitImage paints the picture and its overlay and turns Qt mouse events
 * into signals carrying pixel positions; F_digit handles them, either moving the crop frame or
 * mapping the pixel through the calibration built from the four edge boxes and the picture area's
 * size. F_digit writes the image's public fields directly, so each such change needs an update()
 * to reach the screen. Dots and list rows are filled together, and Refresh rebuilds the dots from
 * the list. Metafiles take a detour through an external converter and come back as SVG.
 */
#include "f_digit.h"

#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#ifdef QUELMORA_HAVE_SVG
#include <QSvgRenderer>
#endif

#include <cmath>

namespace quelmora {

namespace digit {

DigitImage::DigitImage(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking Qt delivers moves only while a button is held, and neither the coordinate
    // readout nor the edge cursors would follow a plain hover.
    setMouseTracking(true);
}

DigitImage::~DigitImage() = default;

// Paints from back to front: white ground, picture, dots, crop frame. The picture is stretched to
// the widget's current size, while Dots and Crop are drawn at their stored pixel positions.
void DigitImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!Picture.isNull())
        p.drawPixmap(rect(), Picture);
#ifdef QUELMORA_HAVE_SVG
    else if (Vector && Vector->isValid())
        Vector->render(&p, QRectF(rect()));
#endif
    // With a round cap a 5 pixel pen draws each point as a small disc; a flat cap would not give a
    // round mark.
    p.setPen(QPen(Qt::red, 5, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& d : Dots)
        p.drawPoint(d);
    if (CropShown) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Crop);
    }
}

void DigitImage::mousePressEvent(QMouseEvent* e)
{
    // Positions arrive as floating point and are truncated to whole pixels, so 12.7 becomes 12.
    emit MouseDown(platform::PressedButton(e->button()), static_cast<int>(e->position().x()),
        static_cast<int>(e->position().y()));
}

void DigitImage::mouseMoveEvent(QMouseEvent* e)
{
    // The crop drag follows the left and right buttons; the middle one alone is a plain hover.
    const int buttons = platform::ButtonState(e->buttons() & (Qt::LeftButton | Qt::RightButton));
    emit MouseMove(
        buttons, static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

void DigitImage::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

} // namespace digit

using digit::DigitImage;

namespace {

// A point's value as the list shows it: single precision, "." always.
QString ValueText(double v)
{
    // The cast to float comes before formatting, so the list holds the rounded value.
    // C_Refresh_Click reads this text back, which makes the rounded number the one the dots
    // follow.
    return QString::fromStdString(text::GeneralNumberText(static_cast<float>(v)));
}

// A font map of the standard PostScript names onto the DejaVu fonts that are there, written into
// the folder; empty when there are none.
QString WmfFontMap(const QString& folder)
{
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const QString fallback = dejavu + QStringLiteral("DejaVuSans.ttf");
    // This font stands in for each missing style below, so without it no usable map can be
    // written.
    if (!QFileInfo::exists(fallback))
        return {};
    struct Family
    {
        const char* PostScript;
        const char* DejaVu;
    };
    const Family families[] = { { "Times", "DejaVuSerif" }, { "Helvetica", "DejaVuSans" },
        { "Courier", "DejaVuSansMono" } };
    // Each pair is the suffix of the PostScript name and the suffix of the DejaVu file. "Times"
    // with "-BoldItalic" looks for DejaVuSerif-BoldItalic.ttf, and "-Roman" takes the plain file
    // because its second part is empty.
    const char* styles[][2] = { { "", "" }, { "-Roman", "" }, { "-Italic", "-Italic" },
        { "-Oblique", "-Oblique" }, { "-Bold", "-Bold" }, { "-BoldItalic", "-BoldItalic" },
        { "-BoldOblique", "-BoldOblique" } };
    QByteArray map;
    for (const Family& f : families)
        for (const auto& st : styles) {
            QString file
                = dejavu + QLatin1String(f.DejaVu) + QLatin1String(st[1]) + QStringLiteral(".ttf");
            if (!QFileInfo::exists(file))
                file = fallback;
            // One entry per line, for example "/Courier-Bold
            // (/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf) ;". Three families in
            // seven styles give 21 entries, and the two symbol fonts bring the map to 23.
            map += "/" + QByteArray(f.PostScript) + st[0] + " (" + file.toUtf8() + ") ;\n";
        }
    for (const char* name : { "Symbol", "ZapfDingbats" })
        map += "/" + QByteArray(name) + " (" + fallback.toUtf8() + ") ;\n";
    const QString path = folder + QStringLiteral("/fontmap.gs");
    QFile f(path);
    // A short write counts as failure, and the conversion then runs without a map. On success the
    // file is closed, and so flushed, when f goes out of scope, which is before the converter
    // starts.
    if (!f.open(QIODevice::WriteOnly) || f.write(map) != map.size())
        return {};
    return path;
}

// The metafile converted to SVG by the desktop's converter, read back as text; empty when the
// converter is missing or fails.
QByteArray MetafileAsSvg(const QString& path, bool enhanced)
{
    const QString program = QStandardPaths::findExecutable(
        enhanced ? QStringLiteral("emf2svg-conv") : QStringLiteral("wmf2svg"));
    // Holds both the converter's output and the font map. The folder is deleted with this object,
    // so the SVG has to be read into memory before returning.
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid())
        return {};
    const QString out = dir.filePath(QStringLiteral("picture.svg"));
    QProcess p;
    // The two converters take their arguments differently: one names its input with -i, the other
    // expects it last. The font map option is therefore prepended below, which keeps the path at
    // the end.
    QStringList args
        = enhanced ? QStringList { "-i", path, "-o", out } : QStringList { "-o", out, path };
    if (!enhanced) {
        // The metafile converter wants the standard PostScript fonts; mapped onto DejaVu it needs
        // no font package of its own.
        const QString fontmap = WmfFontMap(dir.path());
        if (!fontmap.isEmpty())
            args.prepend(QStringLiteral("--wmf-gs-fontmap=") + fontmap);
    }
    // The arguments go to the program as a list without a shell, so spaces in the picture's path
    // need no quoting.
    p.start(program, args);
    // Blocks the caller for up to 20 seconds. A program that fails to start ends here too, and
    // after a timeout the destruction of p kills the converter that is still running.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Builds the controls, connects them, then fills in the starting values. The resize handler uses
// the frame, image, list, buttons and m_listWidth, so they must be set up before a resize event
// reaches the form.
F_digit::F_digit(Session& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    // Show() searches for an open digitizer by this name; with another name each call would make a
    // new window.
    setObjectName(QStringLiteral("F_digit"));
    setWindowTitle(QStringLiteral("Digital"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);

    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("P_digit"));
    m_frame->setMouseTracking(true);
    // Moves over the frame go to the frame, not to the form, so the form watches them through a
    // filter. Tracking is a per-widget setting, which is why the frame needs its own.
    m_frame->installEventFilter(this);
    m_image = new DigitImage(m_frame);
    m_image->setObjectName(QStringLiteral("Img_digit"));
    // Lengths written as n / 15 are integer divisions: 120 / 15 is 8 pixels, and 50 / 15 further
    // down is 3.
    m_image->move(120 / 15, 120 / 15);

    // The list starts with one blank row and does not go below one. PointCount() and the click
    // handler rely on a last row being there to look at.
    m_grid = new QTableWidget(1, 3, this);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->setHorizontalHeaderLabels({ QString(), QString(), QString() });
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(0, m_grid->columnWidth(0) / 2);
    m_grid->setColumnWidth(1, m_grid->columnWidth(1) * 5 / 4);
    m_grid->setColumnWidth(2, m_grid->columnWidth(2) * 5 / 4);
    // The list is as wide as its columns, with room for the scroll bar that many points bring:
    // X and Y stay whole without scrolling across.
    int columns = 0;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        columns += m_grid->columnWidth(c);
    m_listWidth = columns + 2 * m_grid->frameWidth()
        + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);

    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("Fr_digit"));
    auto* g = new QGridLayout(m_buttons);
    g->setContentsMargins(0, 0, 0, 0);
    auto box = [&](const char* label, const char* name, int row, int col) {
        auto* l = new QLabel(QString::fromLatin1(label), m_buttons);
        // Skipping the two characters "T_" derives the label's name from the box's: "T_X1" gets
        // "L_X1".
        l->setObjectName(QStringLiteral("L_%1").arg(QLatin1String(name + 2)));
        auto* e = new QLineEdit(m_buttons);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(15);
        g->addWidget(l, row, col);
        g->addWidget(e, row, col + 1);
        return e;
    };
    m_x1 = box("X1:", "T_X1", 0, 0);
    m_x2 = box("X2:", "T_X2", 1, 0);
    m_y1 = box("Y1:", "T_Y1", 0, 2);
    m_y2 = box("Y2:", "T_Y2", 1, 2);
    auto* axis = new QGroupBox(QStringLiteral("Axis"), m_buttons);
    axis->setObjectName(QStringLiteral("Fr_axis"));
    auto* al = new QGridLayout(axis);
    auto* cx = new QComboBox(axis);
    cx->setObjectName(QStringLiteral("Cmb_X"));
    cx->addItems({ "t", "lg(t)", "ln(t)" });
    auto* cy = new QComboBox(axis);
    cy->setObjectName(QStringLiteral("Cmb_Y"));
    cy->addItems({ "S", "lg(S)", "ln(S)" });
    al->addWidget(cx, 0, 0);
    al->addWidget(cy, 0, 1);
    g->addWidget(axis, 0, 4, 2, 1);
    auto button = [&](const char* caption, const char* name, int row, int col) {
        auto* b = new QPushButton(QString::fromLatin1(caption), m_buttons);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(b, row, col);
        return b;
    };
    auto* refresh = button("Refresh", "C_Refresh", 0, 5);
    auto* clear = button("Clear", "C_Clear", 1, 5);
    m_crop = button("Crop", "Ch_crop", 0, 6);
    m_crop->setCheckable(true);
    // Saving, sorting and help of the digitizer have no command in this system: shown, disabled.
    button("Save...", "C_Save", 1, 6)->setEnabled(false);
    button("Sort", "C_sort", 0, 7)->setEnabled(false);
    button("Help...", "C_help", 1, 7)->setEnabled(false);
    auto* close = button("Close", "C_close", 0, 8);
    m_coord = new QLabel(QStringLiteral("Label1"), m_buttons);
    m_coord->setObjectName(QStringLiteral("L_coord"));
    // A row of its own under the buttons: beside them the two numbers, up to 7 digits each with
    // their signs, would be cut at the window's edge. It keeps its height while empty, so the
    // picture does not move as the pointer comes and goes.
    m_coord->setMinimumHeight(m_coord->fontMetrics().height());
    g->addWidget(m_coord, 2, 5, 1, 4);

    connect(refresh, &QPushButton::clicked, this, &F_digit::C_Refresh_Click);
    connect(clear, &QPushButton::clicked, this, &F_digit::C_Clear_Click);
    connect(m_crop, &QPushButton::clicked, this, &F_digit::Ch_crop_Click);
    connect(close, &QPushButton::clicked, this, &F_digit::C_close_Click);
    connect(m_x1, &QLineEdit::textChanged, this, &F_digit::UpdateSpanX);
    connect(m_x2, &QLineEdit::textChanged, this, &F_digit::UpdateSpanX);
    connect(m_y1, &QLineEdit::textChanged, this, &F_digit::UpdateSpanY);
    connect(m_y2, &QLineEdit::textChanged, this, &F_digit::UpdateSpanY);
    connect(m_image, &DigitImage::MouseDown, this, &F_digit::Img_digit_MouseDown);
    connect(m_image, &DigitImage::MouseMove, this, &F_digit::Img_digit_MouseMove);
    connect(m_image, &DigitImage::MouseUp, this, &F_digit::Img_digit_MouseUp);

    // The connections above are already in place, so each of these texts recomputes a span; once
    // both boxes of an axis are filled it is 1 - 0 = 1.
    m_x1->setText(QStringLiteral("0"));
    m_x2->setText(QStringLiteral("1"));
    m_y1->setText(QStringLiteral("0"));
    m_y2->setText(QStringLiteral("1"));
    UpdateSpanX();
    UpdateSpanY();
    // QRect counts its last pixel as inside, so this frame runs from 40 to 239 across and from 40
    // to 159 down. The edge tests in Img_digit_MouseMove use those inclusive right and bottom
    // values.
    m_image->Crop = QRect(40, 40, 200, 120);
    resize(11415 / 15, 6870 / 15);
}

F_digit::~F_digit() = default;

F_digit* F_digit::Show(QMdiArea* area, Session& session, const std::string& picture)
{
    // The search goes down through nested children, so it finds the form inside its sub-window. A
    // form already open is reused with its points and calibration, and only the picture is
    // replaced. Without an area a separate window is made on each call.
    F_digit* form = area ? area->findChild<F_digit*>(QStringLiteral("F_digit")) : nullptr;
    if (!form) {
        form = new F_digit(session);
        QMdiSubWindow* sub = area ? area->addSubWindow(form) : nullptr;
        // Room for the picture, the point list and the buttons below them: the window lays
        // them out by its size and has no size of its own to open at.
        if (sub)
            sub->resize(sub->size().expandedTo(QSize(800, 560)));
        else
            form->resize(form->size().expandedTo(QSize(800, 560)));
        if (sub)
            sub->show();
        else
            form->show();
    }
    form->show();
    // The form is returned whether or not the picture loads; after a failed load it stays open
    // with a blank picture area.
    form->LoadPicture(picture);
    return form;
}

// In the MDI area the form's parent is the sub-window. Opened on its own it has no such parent,
// the cast gives null and the form closes itself.
void F_digit::C_close_Click()
{
    // Closing only the form would leave its sub-window behind as an empty frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool F_digit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::MouseMove) {
        m_coord->clear();
        // Hovering near a crop edge arms that edge. Once the pointer is over the frame the edge is
        // no longer under it, so it is disarmed.
        m_cropDrag = 0;
    }
    return QWidget::eventFilter(watched, event);
}

void F_digit::mouseMoveEvent(QMouseEvent* event)
{
    m_coord->clear();
    QWidget::mouseMoveEvent(event);
}

// Places everything by hand from the form's size. The list and buttons keep their own measure and
// the frame takes the rest: at 800 by 560 it gets 800 - 32 - listWidth by 560 - 40 -
// buttonsHeight. The image is 20 pixels smaller than the frame each way. The lower bounds stop
// sizes from going negative in a tiny window, where the image may shrink to nothing and clicks
// then add no point.
void F_digit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int buttonsHeight = m_buttons->sizeHint().height();
    const int listWidth = m_listWidth;
    const int frameWidth = std::max(1, width() - listWidth - 480 / 15);
    const int frameHeight = std::max(1, height() - 600 / 15 - buttonsHeight);
    m_frame->setGeometry(8, 8, frameWidth, frameHeight);
    m_grid->setGeometry(m_frame->x() + frameWidth + 120 / 15, 8, listWidth, frameHeight);
    m_buttons->setGeometry(8, m_frame->y() + frameHeight + 50 / 15, width() - 16, buttonsHeight);
    m_image->resize(std::max(0, frameWidth - 300 / 15), std::max(0, frameHeight - 300 / 15));
}

bool F_digit::LoadPicture(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    const QString suffix = QFileInfo(file).suffix().toLower();
    // Both kinds of picture are dropped first. That leaves a blank area if the load fails, and
    // keeps an old pixmap from hiding a new vector picture, since painting prefers the pixmap.
    m_image->Picture = QPixmap();
    m_image->Vector.reset();
    bool loaded = false;
    // The suffix was lowered above, so "PLOT.WMF" comes this way too. In a build without SVG
    // support nothing is tried here, and the user gets the message below.
    if (suffix == QLatin1String("wmf") || suffix == QLatin1String("emf")) {
#ifdef QUELMORA_HAVE_SVG
        const QByteArray svg = MetafileAsSvg(file, suffix == QLatin1String("emf"));
        auto renderer = std::make_shared<QSvgRenderer>(svg);
        if (!svg.isEmpty() && renderer->isValid()) {
            m_image->Vector = renderer;
            loaded = true;
        }
#endif
    } else {
        loaded = m_image->Picture.load(file);
    }
    m_image->update();
    if (!loaded)
        platform::ShowMessage(
            { "The picture cannot be loaded: " + path, "Не удалось загрузить рисунок: " + path },
            { "Digital", "Digital" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
    return loaded;
}

// Built afresh on each call, so it reflects the boxes and the picture size of that moment. The far
// edges come from the stored spans: X1 = 10 with a span of 100 gives X2 = 110. This relies on the
// spans being renewed with each edit of the boxes.
logger::DigitCalibration F_digit::Calibration() const
{
    logger::DigitCalibration c;
    c.X1 = text::LeadingNumber(m_x1->text().toStdString());
    c.X2 = c.X1 + m_spanX;
    c.Y1 = text::LeadingNumber(m_y1->text().toStdString());
    c.Y2 = c.Y1 + m_spanY;
    c.W = m_image->width();
    c.H = m_image->height();
    return c;
}

// The span is signed: 5 on the left and 2 on the right give -3, and equal edges give 0.
void F_digit::UpdateSpanX()
{
    m_spanX = text::LeadingNumber(m_x2->text().toStdString())
        - text::LeadingNumber(m_x1->text().toStdString());
}

void F_digit::UpdateSpanY()
{
    m_spanY = text::LeadingNumber(m_y2->text().toStdString())
        - text::LeadingNumber(m_y1->text().toStdString());
}

// Only the last row can be blank, before the first click or after Clear. One blank row therefore
// counts as 0 points, and three filled rows as 3.
int F_digit::PointCount() const
{
    const bool empty = m_grid->item(m_grid->rowCount() - 1, 0) == nullptr
        || m_grid->item(m_grid->rowCount() - 1, 0)->text().isEmpty();
    return empty ? m_grid->rowCount() - 1 : m_grid->rowCount();
}

// Rows count from 1 but columns from 0, so Cell(1, 1) is the X of the first point. A cell that was
// not filled, or a row that does not exist, reads as an empty string.
QString F_digit::Cell(int row, int col) const
{
    const QTableWidgetItem* item = m_grid->item(row - 1, col);
    return item ? item->text() : QString();
}

void F_digit::Img_digit_MouseDown(int button, int x, int y)
{
    if (m_crop->isChecked()) {
        const QRect& c = m_image->Crop;
        // A press can start a move of the whole frame only when no edge is armed by the preceding
        // hover. With an edge armed, the press leaves m_cropDrag as it is and the following moves
        // drag that edge.
        if (button == 1 && m_cropDrag == 0 && c.adjusted(1, 1, -1, -1).contains(x, y)) {
            m_image->setCursor(Qt::SizeAllCursor);
            m_cropDrag = 5;
            m_dragAt = QPoint(x, y);
        }
        return;
    }
    const logger::DigitCalibration c = Calibration();
    // A zero span or a picture area of no size maps nothing: the click adds no point.
    if (!c.Usable())
        return;
    const double X = c.PictureToX(x), Y = c.PictureToY(y);
    // Reuses the blank starting row, otherwise adds one. The first click finds row index 0 blank
    // and fills it as point 1; the second finds "1" there, grows the list to 2 rows and fills
    // index 1 as point 2.
    const int last = m_grid->rowCount() - 1;
    if (!Cell(last + 1, 0).isEmpty())
        m_grid->setRowCount(last + 2);
    const int row = m_grid->rowCount() - 1;
    // The table takes ownership of the items handed to it, so they are not deleted here.
    m_grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    m_grid->setItem(row, 1, new QTableWidgetItem(ValueText(X)));
    m_grid->setItem(row, 2, new QTableWidgetItem(ValueText(Y)));
    // One dot per row, in row order; the click's own pixel is kept rather than one computed back
    // from the rounded text.
    m_image->Dots.emplace_back(x, y);
    m_image->update();
}

// Outside crop mode this shows the axis values under the pointer. In crop mode a hover chooses
// what a press would grab, and a move with the left button held carries the drag out.
void F_digit::Img_digit_MouseMove(int buttons, int x, int y)
{
    if (!m_crop->isChecked()) {
        const logger::DigitCalibration c = Calibration();
        if (c.Usable())
            m_coord->setText(
                QString::fromStdString(text::PrintedNumberText(static_cast<float>(c.PictureToX(x)))
                    + ", " + text::PrintedNumberText(static_cast<float>(c.PictureToY(y)))));
        return;
    }
    // A reference, so the changes below go straight into the frame that the image paints.
    QRect& r = m_image->Crop;
    if (buttons == 0) {
        const int tol = 2; // 20 twips either side of an edge
        // With the left edge at 40, x from 38 to 42 arms it, provided y lies strictly between top
        // and bottom. The edges are tried in the order left, right, top, bottom, so in a frame
        // narrow enough for two to match, the earlier one wins.
        if (std::abs(x - r.left()) <= tol && y > r.top() && y < r.bottom()) {
            m_image->setCursor(Qt::SizeHorCursor);
            m_cropDrag = 1;
        } else if (std::abs(x - r.right()) <= tol && y > r.top() && y < r.bottom()) {
            m_image->setCursor(Qt::SizeHorCursor);
            m_cropDrag = 2;
        } else if (std::abs(y - r.top()) <= tol && x > r.left() && x < r.right()) {
            m_image->setCursor(Qt::SizeVerCursor);
            m_cropDrag = 3;
        } else if (std::abs(y - r.bottom()) <= tol && x > r.left() && x < r.right()) {
            m_image->setCursor(Qt::SizeVerCursor);
            m_cropDrag = 4;
        } else {
            m_image->setCursor(Qt::ArrowCursor);
            m_cropDrag = 0;
        }
        return;
    }
    // Bit 1 is the left button; a drag with the right button alone changes nothing.
    if (!(buttons & 1))
        return;
    switch (m_cropDrag) {
    case 1:
        // An edge moves only while it stays on its own side of the opposite one, so dragging
        // cannot turn the frame inside out. A pointer beyond that leaves the edge where it last
        // was.
        if (x < r.right())
            r.setLeft(x);
        break;
    case 2:
        if (x > r.left())
            r.setRight(x);
        break;
    case 3:
        if (y < r.bottom())
            r.setTop(y);
        break;
    case 4:
        if (y > r.top())
            r.setBottom(y);
        break;
    case 5:
        r.translate(x - m_dragAt.x(), y - m_dragAt.y());
        // Each step shifts by the distance since the previous move, so the reference point has to
        // follow. A press at x = 100 and moves to 103 and 105 shift by 3 and then 2; with a fixed
        // reference the second shift would be 5.
        m_dragAt = QPoint(x, y);
        break;
    default:
        break;
    }
    m_image->update();
}

void F_digit::Img_digit_MouseUp(int, int)
{
    // Ends the drag for whichever button was released; the next hover decides again which edge is
    // armed.
    m_cropDrag = 0;
    m_image->setCursor(Qt::ArrowCursor);
}

// Recomputes the dots in the opposite direction to a click, from value to pixel. This brings them
// back in line after the edge values or the picture's size have changed.
void F_digit::C_Refresh_Click()
{
    const logger::DigitCalibration c = Calibration();
    // Rows fill from the top, so a blank X in the first one means there are no points. The check
    // comes before the clearing, so an unusable calibration leaves the old dots standing.
    if (Cell(1, 1).isEmpty() || !c.Usable())
        return;
    // The dots follow the listed values under the calibration as it stands now.
    m_image->Dots.clear();
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        const double X = text::LeadingNumber(Cell(r, 1).toStdString());
        const double Y = text::LeadingNumber(Cell(r, 2).toStdString());
        m_image->Dots.emplace_back(c.XToPicture(X), c.YToPicture(Y));
    }
    m_image->update();
}

void F_digit::C_Clear_Click()
{
    if (platform::ShowMessage({ "Are you sure?", "Вы уверены?" }, { "Delete", "Удаление" },
            platform::MessageIcon::Question, platform::MessageButtons::YesNo, this)
        != platform::MessageResult::Yes)
        return;
    // Shrinking to one row would keep the first point, so the contents go first. The result is the
    // single blank row that the next click expects to fill.
    m_grid->clearContents();
    m_grid->setRowCount(1);
    m_grid->setHorizontalHeaderLabels({ QString(), QString(), QString() });
    m_image->Dots.clear();
    m_image->update();
}

void F_digit::Ch_crop_Click()
{
    // The click arrives after the button has toggled, so this is the new state. Switching crop off
    // hides the frame but keeps its rectangle for the next time.
    m_image->CropShown = m_crop->isChecked();
    m_frame->setFocus();
    m_image->update();
}

} // namespace quelmora
