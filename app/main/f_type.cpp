/*
 * Offers the test conditions as four groups of option buttons and applies the choice to the loaded
 * test. A click goes to the ConditionsChoice model, and Sync then sets all groups from it, so the
 * buttons hold no state of their own. Open has to run first, since it builds the model from the
 * test folder. OK writes the conditions, reloads and checks the test, and only then restarts the
 * plot; if loading or checking fails, the dialog stays open. Throughout, the session's treatment
 * has to match the loaded tables.
 */
#include "f_type.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/testdata/checks.h"
#include "core/testdata/loader.h"
#include "core/testdata/testfiles.h"
#include "core/text/fileerror.h"
#include "core/text/inputfile.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

struct Caption
{
    const char* English;
    const char* Russian;
};

} // namespace

F_type::F_type(SetupLinks links, QWidget* parent)
    : QDialog(parent)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_type"));
    setWindowTitle(QStringLiteral("Test conditions"));
    const bool english = S().IsEnglish;
    const auto text = [english](const Caption& c) {
        return QString::fromUtf8(english ? c.English : c.Russian);
    };
    if (!english)
        setWindowTitle(QStringLiteral("Условия проведения опробования"));

    // One entry describes a whole group. Buttons points to the member list that receives the new
    // buttons in order, so a button's place in that list is also its option number in the model.
    struct Group
    {
        const char* Frame;
        Caption Title;
        const char* Option;
        std::vector<Caption> Options;
        std::vector<QRadioButton*>* Buttons;
    };
    const Group groups[] = {
        { "Fr_nwell", { "Pumping / injection well:", "Опытная скважина" }, "Op_nwell",
            { { "Single", "Одна" }, { "Multi", "Группа" } }, &m_wells },
        { "Fr_rate", { "Rate", "Расход" }, "Op_rate",
            { { "Constant", "Постоянный" }, { "Variable", "Переменный" } }, &m_rate },
        { "Fr_delay", { "Delay of rate", "Задержка" }, "Op_delay",
            { { "No", "Нет" }, { "Yes", "Да" } }, &m_delay },
        { "Fr_pump", { "Treatment", "Обработать" }, "Op_pump",
            { { "Pumping / injection", "Откачка / нагнетание" },
                { "Recovery (s - from start pumping)", "Восстановление (s - от начала откачки)" },
                { "Recovery (s - from start recovery)",
                    "Восстановление (s - от начала восстановления)" },
                { "Recovery as pumping / injection", "Восстановление как откачка/нагнетание" },
                { "Pumping/injection and recovery", "Откачка / нагнетание и восстановление" } },
            &m_pump },
    };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    for (size_t g = 0; g < 4; ++g) {
        const Group& group = groups[g];
        auto* frame = new QGroupBox(text(group.Title), this);
        frame->setObjectName(QString::fromLatin1(group.Frame));
        m_frames[g] = frame;
        auto* box = new QVBoxLayout(frame);
        auto* exclusive = new QButtonGroup(frame);
        for (size_t i = 0; i < group.Options.size(); ++i) {
            auto* b = new QRadioButton(text(group.Options[i]), frame);
            b->setObjectName(QStringLiteral("%1(%2)").arg(group.Option).arg(i));
            exclusive->addButton(b, static_cast<int>(i));
            box->addWidget(b);
            group.Buttons->push_back(b);
        }
        // The first three groups stand side by side; the treatment group, with its long texts,
        // gets a row of its own below.
        if (g < 3)
            top->addWidget(frame);
        else
            layout->addWidget(frame);
    }
    // Ties button i of a group to one Select method of the model, called with i. The handler
    // captures the dialog and not the model, because Form_Load builds the model after these
    // connections are made. Sync may check buttons freely: setChecked does not emit clicked, so no
    // handler runs again.
    const auto clicked = [this](std::vector<QRadioButton*>& buttons, auto handler) {
        for (size_t i = 0; i < buttons.size(); ++i)
            connect(buttons[i], &QRadioButton::clicked, this, [this, i, handler] {
                if (m_choice)
                    (m_choice.value().*handler)(static_cast<int>(i));
                Sync();
            });
    };
    clicked(m_wells, &ConditionsChoice::SelectWells);
    clicked(m_rate, &ConditionsChoice::SelectRate);
    clicked(m_delay, &ConditionsChoice::SelectDelay);
    clicked(m_pump, &ConditionsChoice::SelectTreatment);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("C_OK"));
    m_cancel = new QPushButton(english ? QStringLiteral("Cancel") : QStringLiteral("Отмена"), this);
    m_cancel->setObjectName(QStringLiteral("C_cncl"));
    SetDefaultButtons(this, m_ok, m_cancel);
    m_help
        = new QPushButton(english ? QStringLiteral("Help...") : QStringLiteral("Справка..."), this);
    m_help->setObjectName(QStringLiteral("C_help"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &F_type::C_OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &F_type::C_cncl_Click);
    connect(m_help, &QPushButton::clicked, this, &F_type::C_help_Click);
}

void F_type::Open()
{
    Form_Load();
    OpenModalForm(this);
}

void F_type::Form_Load()
{
    Session& s = S();
    const std::string& folder = s.Folders.TestFolder;
    // Has to be read before the model opens, because the session's treatment is overwritten a few
    // lines below.
    m_openingTreatment = s.Test.Treatment;
    m_choice.emplace(ScanConditionFiles(folder), s.Analysis.SchemeKey, s.Test.PumpCount);
    // The model works with an int while the session stores a uint8_t, so the value passes through
    // a local and back.
    int treatment = s.Test.Treatment;
    m_choice->Open(ReadTypeItems(folder), treatment);
    s.Test.Treatment = static_cast<uint8_t>(treatment);
    Sync();
}

void F_type::Sync()
{
    const ConditionsChoice& c = *m_choice;
    const TypeItems& items = c.Items();
    // Checking the chosen button is enough, since the others in its exclusive group are unchecked
    // by Qt.
    m_wells[static_cast<size_t>(items.Wells)]->setChecked(true);
    m_rate[static_cast<size_t>(items.Rate)]->setChecked(true);
    m_delay[static_cast<size_t>(items.Delay)]->setChecked(true);
    m_pump[static_cast<size_t>(items.Treatment)]->setChecked(true);
    // In the well and rate groups only the second option can be greyed, so the first stays
    // available. The delay is greyed as a whole frame, the treatment option by option.
    m_wells[1]->setEnabled(c.MultiEnabled());
    m_rate[1]->setEnabled(c.VariableEnabled());
    m_frames[2]->setEnabled(c.DelayEnabled());
    for (int i = 0; i < 5; ++i)
        m_pump[static_cast<size_t>(i)]->setEnabled(c.TreatmentEnabled(i));
}

void F_type::C_OK_Click()
{
    Session& s = S();
    const std::string& folder = s.Folders.TestFolder;
    // The treatment before the new conditions are applied; both failure paths below go back to it.
    const int t0 = s.Test.Treatment;
    const std::string typePath = platform::ResolveFile(folder, testfiles::TestConditions);
    // The former file is held as raw bytes so that it can be put back exactly. If it cannot be
    // read, this stays empty and no restoring is tried.
    std::string previous;
    try {
        previous = text::ReadFileBytes(typePath);
    } catch (const text::FileError&) { }
    platform::ServiceNotifier notifier;
    try {
        // The order matters: LoadTestData receives the session but not the model, so the new
        // conditions have to be in the file before the test is loaded.
        WriteTypeItems(folder, m_choice->Items());
        LoadTestData(s);
    } catch (const text::FileError& e) {
        // The test could not be read under the new conditions: the file gets its former
        // conditions back and the test loaded before stays.
        try {
            // An error while putting the file back is passed over, so that the message below
            // reports the error that stopped the change.
            if (!previous.empty())
                platform::WriteFileAtomic(typePath, previous);
        } catch (const text::FileError&) { }
        s.Test.Treatment = static_cast<uint8_t>(t0);
        platform::ShowMessage({ e.Message(true) + "\nThe test conditions were not changed.",
                                  e.Message(false) + "\nУсловия опробования не изменены." },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
        return;
    }
    // Here the test has been loaded under the new conditions but did not pass the check. The model
    // is told to take the former treatment again, the buttons follow, and the file and the tables
    // are renewed from that state. The dialog stays open for another choice.
    if (CheckTestData(s, notifier) != 0) {
        m_choice->SelectTreatment(t0);
        Sync();
        try {
            WriteTypeItems(folder, m_choice->Items());
            LoadTestData(s);
        } catch (const text::FileError& e) {
            platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
                platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        }
        // From here on, Cancel returns to the treatment the session has now, not to the one from
        // the opening.
        m_openingTreatment = s.Test.Treatment;
        return;
    }
    s.Analysis.PlotName = "s - lg(t)";
    // The link may be unset or may return no window; the new conditions then apply without a
    // redraw.
    if (F_plot* plot = m_links.PlotWindow ? m_links.PlotWindow() : nullptr) {
        plot->CreatePlot();
        plot->CaptionGraf();
        plot->Plot();
    }
    if (m_links.EnableRunMenus)
        m_links.EnableRunMenus();
    // This only informs the user: the conditions are already in force, and the dialog closes
    // afterwards.
    if (m_choice->WarnMissingSteps())
        platform::ShowMessage({ "File with step-function of well rate not found:\nmake plot Q-t "
                                "and open menu 'Tools > Step-function'",
                                  "Нет файла с разбивкой расхода на ступени:\nпостройте график "
                                  "Q-t и откройте меню 'Инструменты > Ступени расхода'" },
            { "Warning", "Внимание" }, platform::MessageIcon::Information,
            platform::MessageButtons::Ok, this);
    if (m_links.NameSchemaStatusBar)
        m_links.NameSchemaStatusBar();
    m_openingTreatment = s.Test.Treatment;
    CloseForm();
}

void F_type::C_cncl_Click()
{
    // The loaded tables belong to the treatment of the opening.
    S().Test.Treatment = static_cast<uint8_t>(m_openingTreatment);
    CloseForm();
}

void F_type::C_help_Click() { ShowHelpTopic(this, 2300); }

// The flag is raised before CloseModalForm, so a close event or an Esc that arrives during the
// closing is not taken for another Cancel.
void F_type::CloseForm()
{
    if (m_closing)
        return;
    m_closing = true;
    CloseModalForm(this);
}

void F_type::closeEvent(QCloseEvent* event)
{
    // A close box click counts as Cancel and so restores the treatment. Once OK or Cancel has
    // begun the closing, the event goes straight to QDialog and the treatment is not touched.
    if (!m_closing) {
        C_cncl_Click();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

void F_type::reject()
{
    if (!m_closing)
        C_cncl_Click();
}

} // namespace quelmora
