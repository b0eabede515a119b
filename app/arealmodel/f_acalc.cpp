/*
 * Shows values derived from the parameters dialog in eight read-only boxes that are created once
 * and shown as the scheme needs. ShowCalcFields takes the scheme's rows, places their boxes and
 * labels and fits the window; CalcParam reads the dialog's boxes by name and writes the results.
 * Both address a quantity by the same index into m_boxes and m_labels. ShowListParam2 changes the
 * mode and lays out the rows without computing, so values for a new mode need a CalcParam call
 * after it.
 */
#include "f_acalc.h"

#include "app/arealmodel/amodelparams.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/desktophints.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora {

namespace {

// Fifteen twips make a pixel at 96 dpi. The division drops the remainder: 1452 twips give 96
// pixels, not 96.8.
constexpr int Px(int twips) { return twips / 15; }

// Index i means the same quantity here, in DesignCaptions, in RecalcBoxNames() and in the Box
// field of a row, so a change of order must be made in all of them.
const char* const LabelNames[] = { "L_km", "L_km2", "L_a", "L_a2", "L_Ss", "L_Ss2", "L_B", "L_B2" };
const char* const DesignCaptions[] = { "Transmissivity, m^2/day", "Transmissivity 2, m^2/day",
    "Hydraulic diffusivity, m^2/day", "Hydraulic diffusivity 2, m^2/day", "Specific storage, 1/m",
    "Specific storage 2, 1/m", "Leakage factor, m", "Leakage factor 2, m" };

} // namespace

F_acalc::F_acalc(QWidget* paramDialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
    , m_params(paramDialog)
{
    setObjectName(QStringLiteral("F_acalc"));
    // It goes with the dialog it was opened from: no taskbar button of its own.
    platform::MarkOffTaskbar(this);
    // It opens over that dialog, which stays usable beside it.
    KeepAboveTheDialog(this);
    // The window is deleted when it closes, so a holder needs a guarded pointer such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Recalculation of parameters"));
    setFixedSize(Px(7815), Px(3855));
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Fr_parameter"));
    m_frame->setGeometry(Px(120), Px(120), Px(7575), Px(3252));
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new QLineEdit(m_frame);
        box->setObjectName(QLatin1String(amodel::RecalcBoxNames()[i]));
        box->setMaxLength(15);
        box->setReadOnly(true);
        // The boxes all start at one place, hidden; ShowCalcFields moves those in use to their
        // rows.
        box->setGeometry(Px(120), Px(240), Px(1452), Px(288));
        box->hide();
        m_boxes[i] = box;
        auto* label = new QLabel(QLatin1String(DesignCaptions[i]), m_frame);
        label->setObjectName(QLatin1String(LabelNames[i]));
        label->move(Px(1680), Px(360));
        label->hide();
        m_labels[i] = label;
    }
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("C_close"));
    // The top of 0 is provisional: SizeCalcFrame sets it from the number of rows.
    m_close->setGeometry(Px(5160), 0, Px(1212), Px(372));
    m_help = new QPushButton(QStringLiteral("Help..."), this);
    m_help->setObjectName(QStringLiteral("C_help"));
    m_help->setAutoDefault(false);
    m_help->setGeometry(Px(6480), 0, Px(1212), Px(372));
    connect(m_close, &QPushButton::clicked, this, &F_acalc::C_close_Click);
    connect(m_help, &QPushButton::clicked, this, &F_acalc::C_help_Click);
    // Close is both: Enter and Escape close the window from any of its controls.
    SetDefaultButtons(this, m_close, m_close);
    // Loading shows the current scheme's rows and computes them.
    ShowCalcFields();
    CalcParam();
    Form_Activate();
}

// Finds by object name, and gives null for a name that no box has.
QLineEdit* F_acalc::Box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

QLabel* F_acalc::Label(const char* name) const { return findChild<QLabel*>(QLatin1String(name)); }

void F_acalc::ShowListParam2(int par)
{
    m_listMode = par;
    ShowCalcFields();
}

// Hides everything first, because the scheme may now use fewer or other boxes than at the last
// call. A scheme without rows leaves them hidden and the window at its former size.
void F_acalc::ShowCalcFields()
{
    SetVisibleAll(false, m_boxes);
    SetVisibleAll(false, m_labels);
    const Session& s = platform::AppSession();
    const auto rows
        = amodel::RecalcRows(s.Analysis.SchemeKey, s.Analysis.SchemeVariant, s.IsEnglish);
    if (rows.empty())
        return;
    // Two numbers are at work: row.Box picks which box is shown, while i, counted from 1, picks
    // how far down it goes. A box therefore keeps its index whatever row it lands in.
    int i = 1;
    for (const auto& row : rows) {
        QLineEdit* box = m_boxes[static_cast<size_t>(row.Box)];
        QLabel* label = m_labels[static_cast<size_t>(row.Box)];
        label->setText(QString::fromStdString(row.Caption));
        label->adjustSize();
        box->move(Px(120), Px(amodel::RowBoxTop(i)));
        label->move(Px(1680), Px(amodel::RowLabelTop(i)));
        box->show();
        label->show();
        ++i;
    }
    SizeCalcFrame(static_cast<int>(rows.size()));
}

// Only heights and tops follow the row count; widths and horizontal positions stay as the
// constructor set them.
void F_acalc::SizeCalcFrame(int rows)
{
    m_frame->setFixedHeight(Px(amodel::RecalcFrameHeight(rows)));
    setFixedHeight(Px(amodel::RecalcWindowHeight(rows)));
    m_close->move(m_close->x(), Px(amodel::RecalcButtonTop(rows)));
    m_help->move(m_help->x(), Px(amodel::RecalcButtonTop(rows)));
}

// Permeabilities and storage values come from the dialog's boxes, thicknesses from the session's
// test. If the dialog is gone, the results keep their last text. A box missing by name counts as
// 0, like one without a number.
void F_acalc::CalcParam()
{
    const Session& s = platform::AppSession();
    if (m_params) {
        // A box whose text holds no number counts as 0.
        auto value = [this](const char* name) {
            auto* box = m_params->findChild<QLineEdit*>(QLatin1String(name));
            return box ? text::LeadingNumber(box->text().toStdString()) : 0.0;
        };
        amodel::RecalcInputs in;
        in.k = value("T_km");
        in.kz = value("T_kz");
        in.S = value("T_S");
        in.Sy = value("T_Sy");
        in.k2 = value("T_km2");
        in.S2 = value("T_S2");
        in.k1 = value("T_k_aqtrd");
        in.k2a = value("T_k2_aqtrd");
        in.m = s.Test.Thickness;
        in.m2 = s.Test.Thickness2;
        in.m1 = s.Test.AquitardThickness;
        in.m2a = s.Test.Aquitard2Thickness;
        // Only the boxes named in the result are written; the others keep what they held.
        for (const auto& [box, v] :
            amodel::CalcParamValues(s.Analysis.SchemeKey, s.Analysis.SchemeVariant, m_listMode, in))
            m_boxes[static_cast<size_t>(box)]->setText(
                QString::fromStdString(text::GeneralNumberText(v)));
    }
    for (QLineEdit* box : m_boxes)
        TextCommaToDot(box);
}

void F_acalc::showEvent(QShowEvent* event)
{
    Form_Activate();
    QDialog::showEvent(event);
}

// Sets the title and buttons only. The row captions take their language in ShowCalcFields, so they
// change with its next call.
void F_acalc::Form_Activate()
{
    const bool en = platform::AppSession().IsEnglish;
    setWindowTitle(en ? QStringLiteral("Recalculation of parameters")
                      : QStringLiteral("Перерасчет параметров"));
    m_close->setText(en ? QStringLiteral("Close") : QStringLiteral("Закрыть"));
    m_help->setText(en ? QStringLiteral("Help...") : QStringLiteral("Справка..."));
}

void F_acalc::C_close_Click() { CloseWindow(this); }

void F_acalc::C_help_Click() { ShowHelpTopic(this, 3230); }

} // namespace quelmora
