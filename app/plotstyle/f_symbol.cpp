#include "f_symbol.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/plot/curvestyle.h"
#include "core/text/numbertext.h"
#include "f_line.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quelmora {

namespace {

QString T(const char* en, const char* ru)
{
    return QString::fromUtf8(platform::AppSession().IsEnglish ? en : ru);
}

constexpr int Rows = 23;
constexpr int Columns = 10;

} // namespace

F_symbol::F_symbol(F_line* owner)
    : QDialog(platform::MainWindow())
    , m_owner(owner)
{
    setObjectName(QStringLiteral("F_symbol"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T("Symbol", "Символ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    // The style dialog waits while the picker is open. The picker holds it: kept above it with
    // the keys, whichever of the two the user clicks or restores; as a window of the main window
    // it stays usable while the style dialog is disabled. The style dialog's controls keep the
    // states its own rules gave them.
    SetWindowOwner(this, owner);
    owner->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* label = new QLabel(T("Font:", "Шрифт:"), this);
    label->setObjectName(QStringLiteral("L_font"));
    top->addWidget(label);
    m_fonts = new QComboBox(this);
    m_fonts->setObjectName(QStringLiteral("Cmb_font"));
    FillFontList(m_fonts);
    top->addWidget(m_fonts, 1);

    m_grid = new QTableWidget(Rows, Columns, this);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < Columns; ++c)
        m_grid->setColumnWidth(c, 47);
    for (int r = 0; r < Rows; ++r)
        m_grid->setRowHeight(r, 47);
    // The window is of a fixed size: the grid is as wide as its ten columns and the scroll bar
    // beside them, so that a row of characters shows whole, never scrolled across.
    m_grid->setMinimumWidth(m_grid->horizontalHeader()->length()
        + m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth());
    for (int n = 1; n <= plotstyle::MaxSymbolNumber; ++n) {
        auto* item = new QTableWidgetItem(QString::fromStdString(plotstyle::SymbolText(n)));
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(RowOf(n), ColumnOf(n), item);
    }
    layout->addWidget(m_grid);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto* n0 = new QLabel(T("Number:", "Номер:"), this);
    n0->setObjectName(QStringLiteral("L_n0"));
    bottom->addWidget(n0);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("L_number"));
    bottom->addWidget(m_number, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("C_OK"));
    bottom->addWidget(ok);
    auto* cancel = new QPushButton(T("Cancel", "Отмена"), this);
    cancel->setObjectName(QStringLiteral("C_cncl"));
    SetDefaultButtons(this, ok, cancel);
    bottom->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &F_symbol::C_OK_Click);
    connect(cancel, &QPushButton::clicked, this, &F_symbol::C_cncl_Click);
    connect(this, &QDialog::rejected, this, &F_symbol::C_cncl_Click);

    const auto ownerNumber = [owner](const char* name) {
        return static_cast<int>(text::TypedNumber(
            owner->findChild<QLineEdit*>(QString::fromLatin1(name))->text().toStdString()));
    };
    const int font = ownerNumber("T_nfont");
    connect(m_fonts, &QComboBox::currentIndexChanged, this, &F_symbol::Cmb_font_Click);
    m_fonts->setCurrentIndex(font >= 0 && font < m_fonts->count() ? font : 0);
    Cmb_font_Click();
    int number = ownerNumber("T_nsymb");
    if (number < 1 || number > plotstyle::MaxSymbolNumber)
        number = 1;
    connect(m_grid, &QTableWidget::currentCellChanged, this, &F_symbol::MSFGrid_EnterCell);
    m_grid->setCurrentCell(RowOf(number), ColumnOf(number));
    MSFGrid_EnterCell();
    m_grid->setFocus();
}

F_symbol::~F_symbol()
{
    if (m_owner)
        m_owner->setEnabled(true);
}

int F_symbol::CurrentNumber() const
{
    return 10 * m_grid->currentRow() + m_grid->currentColumn() + 1;
}

void F_symbol::Cmb_font_Click()
{
    QFont font = m_grid->font();
    font.setFamily(m_fonts->currentText());
    font.setPointSize(16);
    m_grid->setFont(font);
}

void F_symbol::MSFGrid_EnterCell() { m_number->setText(QString::number(CurrentNumber())); }

void F_symbol::C_OK_Click()
{
    const int number = CurrentNumber();
    // The empty cells of the last row stand for no character.
    if (number < 1 || number > plotstyle::MaxSymbolNumber)
        return;
    m_owner->findChild<QLineEdit*>(QStringLiteral("T_nfont"))
        ->setText(QString::number(m_fonts->currentIndex()));
    m_owner->findChild<QLineEdit*>(QStringLiteral("T_nsymb"))->setText(QString::number(number));
    m_owner->SymbolCurve();
    close();
}

void F_symbol::C_cncl_Click() { close(); }

} // namespace quelmora
