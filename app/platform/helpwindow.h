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

// Title of the help window of a book: "Quelmora help" for the English Quelmora book, "Справка
// Quelmora" for the Russian one, "Tolvara help" for the areal model's. Closing the main window
// closes the two Quelmora windows by these titles.
QString HelpWindowTitle(const std::string& book);

// The largest page the help window loads; a larger file is damaged, and laying it out would
// hold the program for a long time.
inline constexpr qint64 MaxHelpPageBytes = 4 * 1024 * 1024;

// The topic a page link names: its file name without the extension ("2620" for
// ".../2620.html"), or the folder's name for a link to a folder.
QString LinkTopic(const QString& path);

// The help window: the project's own help pages, one window per title, reused by every topic.
// Its buttons go back and forward through the pages seen and to the book's contents; a topic
// without a page, a link to a page that is missing, to a folder or to a page too large to be
// sound shows a short notice in the book's language. It belongs to the main window, not to the
// dialog that asked for it: it stays usable beside a modal dialog and outlives its opener.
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
    void ShowMissing(const QString& topic);

    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_contents;
    std::string m_contentsPath;
    bool m_english = true;
};

} // namespace quelmora::platform
