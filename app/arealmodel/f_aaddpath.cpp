/*
 * Builds a dialog that lists the model's wells beside a disabled button painted with the map
 * colour of the chosen one. Open creates it and passes it to the modal helper; the constructor
 * fills the list once, then connected row changes run Lst_pwell_Click, which reads the colour from
 * the model at that moment. The model window is held by a guarded pointer, so the handler tests it
 * before use. The Close button and reject both end in C_close_Click.
 */
#include "f_aaddpath.h"

#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quelmora {

namespace {

// The language is read at the call, so the captions set in the constructor stay in the language
// the dialog was opened in.
QString Tr(const char* e, const char* r)
{
    return QString::fromUtf8(platform::AppSession().IsEnglish ? e : r);
}

} // namespace

F_Aaddpath* F_Aaddpath::Open(F_amodel* model)
{
    // Without a model the dialog has no parent and its list stays empty. It deletes itself on
    // close, so the returned pointer must not be used after that.
    auto* dialog = new F_Aaddpath(model, model ? model->window() : nullptr);
    OpenModalForm(dialog);
    return dialog;
}

F_Aaddpath::F_Aaddpath(F_amodel* model, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_model(model)
{
    setObjectName(QStringLiteral("F_Aaddpath"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Add pathline", "Добавить линию тока"));
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(Tr("Wells:", "Скважины:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label, 0, 0);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("Lst_pwell"));
    layout->addWidget(list, 1, 0, 4, 1);
    auto* colour = new QPushButton(this);
    colour->setObjectName(QStringLiteral("C_ColWell"));
    colour->setEnabled(false);
    platform::SetBackColor(colour, Qt::black);
    layout->addWidget(colour, 1, 1);
    auto* angleLabel = new QLabel(Tr("Angle, degree", "Угол, градус"), this);
    angleLabel->setObjectName(QStringLiteral("L_Angle"));
    layout->addWidget(angleLabel, 2, 1);
    auto* angle = new QLineEdit(QStringLiteral("0"), this);
    angle->setObjectName(QStringLiteral("T_Angle"));
    angle->setMaxLength(15);
    layout->addWidget(angle, 3, 1);
    const char* buttons[][2] = { { "Command1", "Point..." }, { "C_apply", "Apply" },
        { "C_close", "Close" }, { "C_help", "Help..." } };
    // Index 2 is C_close, the one auto-default button. The findChild calls below rely on the
    // object names given here.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QLatin1String(buttons[i][1]), this);
        b->setObjectName(QLatin1String(buttons[i][0]));
        b->setAutoDefault(i == 2);
        layout->addWidget(b, 5, i);
    }
    SetDefaultButtons(this, findChild<QPushButton*>(QStringLiteral("C_close")), nullptr);
    connect(findChild<QPushButton*>(QStringLiteral("C_close")), &QPushButton::clicked, this,
        &F_Aaddpath::C_close_Click);
    connect(list, &QListWidget::currentRowChanged, this, &F_Aaddpath::Lst_pwell_Click);
    if (m_model) {
        const auto& m = m_model->Model();
        // Wells count from 1 and list rows from 0, so row 0 is well 1.
        for (int i = 1; i <= m.WellCount; ++i)
            list->addItem(QString::fromStdString(m.NameWell(i)));
        // Filling the list chooses no row, so the first well's colour is painted here.
        if (m.WellCount >= 1)
            platform::SetBackColor(colour, platform::ColorFromValue(m.ColWell(1)));
    }
}

void F_Aaddpath::Lst_pwell_Click()
{
    // The map colour of the chosen pumping well.
    const int i = findChild<QListWidget*>(QStringLiteral("Lst_pwell"))->currentRow() + 1;
    // With no current row, currentRow() is -1 and i is 0, which leaves the colour as it was.
    if (!m_model || i < 1 || i > m_model->Model().WellCount)
        return;
    platform::SetBackColor(findChild<QPushButton*>(QStringLiteral("C_ColWell")),
        platform::ColorFromValue(m_model->Model().ColWell(i)));
}

void F_Aaddpath::C_close_Click() { CloseModalForm(this); }

} // namespace quelmora
