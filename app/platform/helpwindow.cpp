#include "helpwindow.h"

#include "core/platform/files.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quelmora::platform {

std::string HelpPagePath(const std::string& resourceFolder, const std::string& book, int32_t topic)
{
    const std::string folder = resourceFolder + "help/" + book + "/";
    for (const std::string& name : { std::to_string(topic) + ".html", std::string("index.html") }) {
        const std::string path = ResolveFile(folder, name);
        if (!path.empty() && FileExists(path))
            return path;
    }
    return {};
}

QString HelpWindowTitle(const std::string& book)
{
    return book == "tolvara" ? QStringLiteral("Tolvara help") : QStringLiteral("Quelmora help");
}

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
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
    window->ShowPage(HelpPagePath(resourceFolder, book, topic), topic);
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

void HelpWindow::ShowPage(const std::string& path, int32_t topic)
{
    if (path.empty()) {
        m_browser->setPlainText(QStringLiteral("Help topic %1 is not available.").arg(topic));
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace quelmora::platform
