#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

class QTextBrowser;

namespace quelmora::platform {

// The page of a help topic: <resource folder>help/<book>/<topic>.html, else the book's
// index.html; empty when the book has neither.
std::string HelpPagePath(const std::string& resourceFolder, const std::string& book, int32_t topic);

// Title of the help window of a book: "Quelmora help" for the Quelmora books, "Tolvara help"
// for the areal model's. Closing the main window closes the window titled "Quelmora help".
QString HelpWindowTitle(const std::string& book);

// The help window: the project's own help pages, one window per title, reused by every topic.
class HelpWindow final : public QWidget
{
    Q_OBJECT

public:
    static HelpWindow* Open(
        QWidget* owner, const std::string& resourceFolder, const std::string& book, int32_t topic);
    // Closes the help window of that title, if one is open.
    static void CloseByTitle(const QString& title);

    QTextBrowser* Browser() const { return m_browser; }

private:
    explicit HelpWindow(QWidget* owner);
    void ShowPage(const std::string& path, int32_t topic);

    QTextBrowser* m_browser;
};

} // namespace quelmora::platform
