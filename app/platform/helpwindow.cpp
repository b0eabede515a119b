#include "helpwindow.h"

#include "app/platform/appstate.h"
#include "core/platform/files.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <utility>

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

// A page the browser may load: a file that exists, is no folder and is not too large.
bool LoadablePage(const QString& path)
{
    const QFileInfo page(path);
    return page.isFile() && page.size() <= MaxHelpPageBytes;
}

// Every page the window goes to (a topic, a link, Back, Forward, Contents) passes here, so a page
// that cannot be shown gives the notice instead of an empty window or a long wait.
class HelpBrowser final : public QTextBrowser
{
public:
    HelpBrowser(QWidget* parent, std::function<void(const QString&)> missing)
        : QTextBrowser(parent)
        , m_missing(std::move(missing))
    { }

protected:
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override
    {
        if (url.isLocalFile() && !LoadablePage(url.toLocalFile())) {
            m_missing(LinkTopic(url.toLocalFile()));
            return;
        }
        QTextBrowser::doSetSource(url, type);
    }

private:
    std::function<void(const QString&)> m_missing;
};

} // namespace

QString LinkTopic(const QString& path)
{
    QString name = path;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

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
    if (book.rfind("tolvara", 0) == 0)
        return QStringLiteral("Tolvara help");
    return IsEnglishBook(book) ? QStringLiteral("Quelmora help")
                               : QStringLiteral("Справка Quelmora");
}

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_browser(new HelpBrowser(this, [this](const QString& topic) { ShowMissing(topic); }))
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
    // Escape closes the help, and the keys go back to the window it was read beside.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(720, 560);
}

namespace {
// Help asked for from a modal window (a dialog that holds the main window) is read beside it:
// the help window belongs to that window while it shows, for the toolkit takes no input in a
// window a modal one blocks, and the main window is blocked. While the modal window is hidden
// (for a pick on the plot, say) the help window belongs to the main window; shown again, the
// modal window has the help still open beside it back.
void BelongToTheModalWindow(QWidget* help, QWidget* owner)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (QWidget* from = owner ? owner->window() : nullptr; from && from->windowHandle()
        && from->windowHandle()->modality() != Qt::NonModal && from->isVisible())
        modal = from->windowHandle();
    help->winId();
    QWindow* own = help->windowHandle();
    if (!own || !modal || !modal->isVisible() || modal == own
        || own->isAncestorOf(modal, QWindow::IncludeTransients))
        return;
    own->setTransientParent(modal);
    const QPointer<QWidget> kept = help;
    QObject::connect(modal, &QWindow::visibleChanged, help, [kept, modal](bool visible) {
        if (!kept || !kept->windowHandle())
            return;
        QWindow* own = kept->windowHandle();
        QMainWindow* main = MainWindow();
        QWindow* mainHandle = main ? main->windowHandle() : nullptr;
        if (!visible && own->transientParent() == modal)
            own->setTransientParent(mainHandle);
        // Only while the help is open and no other window has asked for it meanwhile.
        else if (visible && kept->isVisible() && own->transientParent() == mainHandle)
            own->setTransientParent(modal);
    });
}
} // namespace

HelpWindow* HelpWindow::Open(
    QWidget* owner, const std::string& resourceFolder, const std::string& book, int32_t topic)
{
    const QString title = HelpWindowTitle(book);
    HelpWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HelpWindow*>(w); h && h->windowTitle() == title)
            window = h;
    if (!window) {
        // Owned by the main window: a dialog that asked for it may be disabled by a dialog of
        // its own, and it goes when it closes.
        QWidget* main = MainWindow();
        window = new HelpWindow(main ? main : owner);
        window->setWindowTitle(title);
    }
    window->ShowTopic(resourceFolder, book, topic);
    BelongToTheModalWindow(window, owner);
    // Shown already for another window: closed, it gives the keys back to the one that asked now.
    if (window->isVisible())
        KeysGoBackAnewFrom(window);
    window->show();
    window->raise();
    ActivateWindow(window);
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
    m_english = english;
    m_back->setText(english ? QStringLiteral("Back") : QStringLiteral("Назад"));
    m_forward->setText(english ? QStringLiteral("Forward") : QStringLiteral("Вперед"));
    m_contents->setText(english ? QStringLiteral("Contents") : QStringLiteral("Содержание"));
    m_contentsPath = HelpContentsPath(resourceFolder, book);
    m_contents->setEnabled(!m_contentsPath.empty());
    const std::string path = HelpPagePath(resourceFolder, book, topic);
    if (path.empty()) {
        ShowMissing(QString::number(topic));
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void HelpWindow::ShowMissing(const QString& topic)
{
    m_browser->setPlainText(m_english
            ? QStringLiteral("Help topic %1 is not available.").arg(topic)
            : QStringLiteral("Раздел справки %1 отсутствует.").arg(topic));
}

} // namespace quelmora::platform
