#include "helpwindow.h"

#include "core/platform/files.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quelmora::platform {

namespace {

std::string ExistingFile(const std::string& folder, const std::string& name)
{
    const std::string path = ResolveFile(folder, name);
    return !path.empty() && FileExists(path) ? path : std::string();
}

std::string BookFolder(const std::string& resourceFolder, const std::string& book)
{
    return resourceFolder + "help/" + book + "/";
}

} // namespace

std::string HelpPagePath(const std::string& resourceFolder, const std::string& book, int32_t topic)
{
    return ExistingFile(BookFolder(resourceFolder, book), std::to_string(topic) + ".html");
}

std::string HelpContentsPath(const std::string& resourceFolder, const std::string& book)
{
    return ExistingFile(BookFolder(resourceFolder, book), "index.html");
}

bool IsEnglishBook(const std::string& book)
{
    return book.size() >= 2 && book.compare(book.size() - 2, 2, "_e") == 0;
}

QString HelpWindowTitle(const std::string& book)
{
    return book.rfind("tolvara", 0) == 0 ? QStringLiteral("Tolvara help")
                                         : QStringLiteral("Quelmora help");
}

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_browser(new QTextBrowser(this))
    , m_back(new QPushButton(this))
    , m_forward(new QPushButton(this))
    , m_contents(new QPushButton(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 0);
    m_back->setObjectName(QStringLiteral("C_back"));
    m_forward->setObjectName(QStringLiteral("C_forward"));
    m_contents->setObjectName(QStringLiteral("C_contents"));
    for (QPushButton* b : { m_back, m_forward, m_contents })
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QPushButton::clicked, this, [this] {
        if (!m_contentsPath.empty())
            m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(m_contentsPath)));
    });
    resize(720, 560);
}

HelpWindow* HelpWindow::Open(
    QWidget* owner, const std::string& resourceFolder, const std::string& book, int32_t topic)
{
    const QString title = HelpWindowTitle(book);
    HelpWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HelpWindow*>(w); h && h->windowTitle() == title)
            window = h;
    if (!window) {
        window = new HelpWindow(owner);
        window->setWindowTitle(title);
    }
    window->ShowTopic(resourceFolder, book, topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindow::CloseByTitle(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HelpWindow*>(w); h && h->windowTitle() == title)
            h->close();
}

void HelpWindow::ShowTopic(
    const std::string& resourceFolder, const std::string& book, int32_t topic)
{
    const bool english = IsEnglishBook(book);
    m_back->setText(english ? QStringLiteral("Back") : QStringLiteral("Назад"));
    m_forward->setText(english ? QStringLiteral("Forward") : QStringLiteral("Вперед"));
    m_contents->setText(english ? QStringLiteral("Contents") : QStringLiteral("Содержание"));
    m_contentsPath = HelpContentsPath(resourceFolder, book);
    m_contents->setEnabled(!m_contentsPath.empty());
    const std::string path = HelpPagePath(resourceFolder, book, topic);
    if (path.empty()) {
        m_browser->setPlainText(english
                ? QStringLiteral("Help topic %1 is not available.").arg(topic)
                : QStringLiteral("Раздел справки %1 отсутствует.").arg(topic));
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace quelmora::platform
