/*
 * Edits five settings for each of up to two named functions in a shared settings file. The caller
 * sets the function names and then calls Open, which fills the boxes from the file and runs the
 * dialog modal. OK copies the first frame into the session, saves both sections and closes;
 * Cancel, Esc and the close box leave file and session alone. Boxes and labels lie in flat lists,
 * 0 to 4 for the first function and 5 to 9 for the second.
 */
#include "f_solve.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

// Starting texts by row, the same for both frames. They stay in the boxes when the settings file
// cannot be read or has no section for the function.
const char* const DesignTexts[5] = { "0", "10000", "100", "1e-7", "20" };

} // namespace

F_Solve::F_Solve(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Solve"));
    const bool english = S().IsEnglish;
    setWindowTitle(
        english ? QStringLiteral("Numerical parameters") : QStringLiteral("Численные параметры"));
    auto* layout = new QVBoxLayout(this);
    for (int f = 0; f < 2; ++f) {
        auto* frame = new QGroupBox((english ? QStringLiteral("Numerical parameters #%1")
                                             : QStringLiteral("Численные параметры #%1"))
                                        .arg(f + 1),
            this);
        frame->setObjectName(QStringLiteral("Fr_Solve(%1)").arg(f));
        m_frames[f] = frame;
        auto* grid = new QGridLayout(frame);
        for (int i = 0; i < 5; ++i) {
            // Both frames share one running index: the third row of the second frame gives 1 * 5 +
            // 2 = 7, so its box is T_Solve(7) and its label starts as "Solve 8".
            const int index = f * 5 + i;
            auto* label = new QLabel(QStringLiteral("Solve %1").arg(index + 1), frame);
            label->setObjectName(QStringLiteral("L_Solve(%1)").arg(index));
            auto* box = new QLineEdit(QString::fromLatin1(DesignTexts[i]), frame);
            box->setObjectName(QStringLiteral("T_Solve(%1)").arg(index));
            box->setMaxLength(17);
            grid->addWidget(label, i, 0);
            grid->addWidget(box, i, 1);
            m_labels.push_back(label);
            m_boxes.push_back(box);
        }
        layout->addWidget(frame);
    }
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_default
        = button("C_Default", english ? QStringLiteral("Default") : QStringLiteral("По умолчанию"));
    m_ok = button("C_OK", QStringLiteral("OK"));
    m_cancel = button("C_cncl", english ? QStringLiteral("Cancel") : QStringLiteral("Отмена"));
    SetDefaultButtons(this, m_ok, m_cancel);
    m_help = button("C_help", english ? QStringLiteral("Help...") : QStringLiteral("Справка..."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);
    connect(m_default, &QPushButton::clicked, this, &F_Solve::C_Default_Click);
    connect(m_ok, &QPushButton::clicked, this, &F_Solve::C_OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &F_Solve::C_cncl_Click);
}

std::string F_Solve::FilePath() const
{
    return platform::ResolveFile(S().Folders.AppFolder, SolveOptionsFile);
}

void F_Solve::Open()
{
    Form_Load();
    OpenModalForm(this);
}

void F_Solve::Form_Load()
{
    ReadSection(SolveFunction1, false);
    // An empty second name means there is only one function; the second frame is greyed and its
    // boxes keep the starting texts.
    if (!SolveFunction2.empty())
        ReadSection(SolveFunction2, false);
    else
        m_frames[1]->setEnabled(false);
    // The labels come last because they depend on which boxes the sections left empty.
    SetLabels();
}

void F_Solve::ReadSection(const std::string& function, bool defaults)
{
    std::string content;
    try {
        content = text::ReadTextFile(FilePath());
    } catch (const text::FileError&) {
        return; // no settings file: the boxes keep their texts
    }
    const auto values = ReadSolveSection(content, function, defaults);
    if (!values)
        return;
    const size_t first = function == SolveFunction1 ? 0 : 5;
    for (size_t i = 0; i < 5; ++i) {
        QLineEdit* box = m_boxes[first + i];
        const std::string& item = (*values)[i];
        // The absent marker is not shown: its box becomes empty and disabled, and WriteSections
        // takes the disabled state as the sign to write the marker back. A later load with a real
        // value enables the box again.
        const bool absent = item == AbsentParameter;
        box->setText(absent ? QString() : QString::fromStdString(item));
        box->setEnabled(!absent);
    }
}

void F_Solve::SetLabels()
{
    std::array<bool, 10> empty {};
    for (size_t i = 0; i < 10; ++i)
        empty[i] = m_boxes[i]->text().isEmpty();
    const auto labels = SolveLabels(SolveFunction1, S().IsEnglish, empty);
    for (size_t i = 0; i < 10; ++i)
        m_labels[i]->setText(QString::fromStdString(labels[i]));
}

// Changes the boxes only; the file and the session keep their values until OK.
void F_Solve::C_Default_Click()
{
    ReadSection(SolveFunction1, true);
    if (!SolveFunction2.empty())
        ReadSection(SolveFunction2, true);
}

void F_Solve::WriteSections()
{
    std::string content;
    try {
        content = text::ReadTextFile(FilePath());
    } catch (const text::FileError&) {
        return; // nothing to rewrite: a function without a section keeps the file as it is
    }
    // The second section is edited in the text that the first one has already changed, so a single
    // write saves both.
    std::string rewritten = content;
    for (const std::string& function : { SolveFunction1, SolveFunction2 }) {
        // A function whose section is not in the file is passed over; no section is added for it.
        if (function.empty() || !ReadSolveSection(rewritten, function, false))
            continue;
        const size_t first = function == SolveFunction1 ? 0 : 5;
        SolveValues values;
        for (size_t i = 0; i < 5; ++i) {
            const QLineEdit* box = m_boxes[first + i];
            values[i] = box->isEnabled() ? box->text().trimmed().toStdString() : AbsentParameter;
        }
        rewritten = WriteSolveSection(rewritten, function, values);
    }
    if (rewritten == content)
        return;
    try {
        platform::WriteFileAtomic(FilePath(), rewritten);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
}

// The session takes its values before the file is written, so they apply even if saving fails.
// WriteSections reports that failure itself, and the dialog still closes.
void F_Solve::C_OK_Click()
{
    Session& s = S();
    for (size_t i = 0; i < 5; ++i) {
        const QString text = m_boxes[i]->text();
        // An empty box, such as that of an absent parameter, leaves the session's former value in
        // place.
        if (!text.isEmpty())
            s.Solver.Values[i] = text::LeadingNumber(text.toStdString());
    }
    WriteSections();
    CloseForm();
}

void F_Solve::C_cncl_Click() { CloseForm(); }

// OK, Cancel, Esc and the close box all end here. The flag goes up before CloseModalForm, so a
// close event that arrives during the closing goes on to QDialog instead of starting a second
// close.
void F_Solve::CloseForm()
{
    if (m_closing)
        return;
    m_closing = true;
    CloseModalForm(this);
}

void F_Solve::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        CloseForm();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

void F_Solve::reject() { CloseForm(); }

} // namespace quelmora
