#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

class QPushButton;
class QTextBrowser;

namespace quelmora::platform {

// The page of a help topic: <resource folder>help/<book>/<topic>.html; empty when the book
// lacks it.
std::string HelpPagePath(const std::string& resourceFolder, const std::string& book, int32_t topic);

// The contents page of a book: <resource folder>help/<book>/index.html; empty when missing.
std::string HelpContentsPath(const std::string& resourceFolder, const std::string& book);

// Whether a book is written in English: the books whose name ends in "_e".
bool IsEnglishBook(const std::string& book);

// Title of the help window of a book: "Quelmora help" for the Quelmora books, "Tolvara help"
// for the areal model's. Closing the main window closes the window titled "Quelmora help".
QString HelpWindowTitle(const std::string& book);

// The help window: the project's own help pages, one window per title, reused by every topic.
// Its buttons go back and forward through the pages seen and to the book's contents; a topic
// without a page shows a short notice in the book's language.
class HelpWindow final : public QWidget
{
    Q_OBJECT

public:
    static HelpWindow* Open(
        QWidget* owner, const std::string& resourceFolder, const std::string& book, int32_t topic);
    // Closes the help window of that title, if one is open.
    static void CloseByTitle(const QString& title);

    QTextBrowser* Browser() const { return m_browser; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* ForwardButton() const { return m_forward; }
    QPushButton* ContentsButton() const { return m_contents; }

private:
    explicit HelpWindow(QWidget* owner);
    void ShowTopic(const std::string& resourceFolder, const std::string& book, int32_t topic);

    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_contents;
    std::string m_contentsPath;
};

} // namespace quelmora::platform
