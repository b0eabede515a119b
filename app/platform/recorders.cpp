/*
 * Calls write their arguments into public lists instead of opening a window or starting a program.
 * Those for messages, files, popups, colours and fonts then take their answer from a queue filled
 * beforehand, or a fixed fallback once it is empty, so none of them waits. RecordingServices
 * creates the recorders and installs them in the shared service set through its scope object.
 */
#include "recorders.h"

#include "app/platform/appstate.h"

#include <QMainWindow>

namespace quelmora::platform {

namespace {
// Each queued answer is used once, in order: with Retry and Cancel queued, two calls get those and
// a third gets the fallback.
template <typename T> T Next(std::deque<T>& answers, T fallback)
{
    if (answers.empty())
        return fallback;
    T answer = answers.front();
    answers.pop_front();
    return answer;
}

// The window a box or dialog of that parent would be transient for.
QWidget* OwnerOf(QWidget* parent)
{
    if (parent)
        return parent->window();
    return MainWindow();
}
} // namespace

MessageResult RecordingMessages::Show(QWidget* parent, const Bilingual& text,
    const Bilingual& title, MessageIcon icon, MessageButtons buttons, bool english,
    MessageDefault defaultButton)
{
    Messages.push_back({ text, title, icon, buttons, english, defaultButton, OwnerOf(parent) });
    // Ok and OkCancel both end in the last branch, so either gives Ok.
    const MessageResult first
        = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
        ? MessageResult::Yes
        : buttons == MessageButtons::RetryCancel      ? MessageResult::Retry
        : buttons == MessageButtons::AbortRetryIgnore ? MessageResult::Abort
                                                      : MessageResult::Ok;
    return Next(Answers, first);
}

std::optional<FileDialogResult> RecordingFileDialogs::Ask(
    QWidget* parent, const FileDialogRequest& request, bool english, bool save)
{
    Requests.push_back({ save, request, english, OwnerOf(parent) });
    // The template argument is spelt out because std::nullopt has a type of its own, so T could
    // not be deduced from both arguments.
    return platform::Next<std::optional<FileDialogResult>>(Answers, std::nullopt);
}

int RecordingPopups::Popup(QWidget*, const PopupLines& lines)
{
    Shown.push_back(lines);
    // A queued id is returned as it is, without checking that the lines hold it.
    return platform::Next(Choices, PopupDismissed);
}

std::optional<QColor> RecordingColors::ChooseColor(QWidget*, const QColor& initial)
{
    Initial.push_back(initial);
    return platform::Next<std::optional<QColor>>(Answers, std::nullopt);
}

std::optional<FontChoice> RecordingFonts::ChooseFont(QWidget*, const FontChoice& initial)
{
    Initial.push_back(initial);
    return platform::Next<std::optional<FontChoice>>(Answers, std::nullopt);
}

void RecordingHelp::ShowTopic(QWidget*, const std::string& book, int32_t topic)
{
    Topics.push_back({ book, topic });
}

bool RecordingProcesses::StartDetached(const std::string& program,
    const std::vector<std::string>& arguments, const std::string& workingFolder)
{
    Starts.push_back({ program, arguments, workingFolder });
    return true;
}

bool RecordingProcesses::OpenDocument(const std::string& path)
{
    Documents.push_back(path);
    return true;
}

// m_scope is declared last, so it is built after the recorders it installs and destroyed before
// these pointers are released.
RecordingServices::RecordingServices()
    : Messages(std::make_shared<RecordingMessages>())
    , FileDialogs(std::make_shared<RecordingFileDialogs>())
    , Popups(std::make_shared<RecordingPopups>())
    , Colors(std::make_shared<RecordingColors>())
    , Fonts(std::make_shared<RecordingFonts>())
    , Help(std::make_shared<RecordingHelp>())
    , Processes(std::make_shared<RecordingProcesses>())
    , Clipboard(std::make_shared<RecordingClipboard>())
    , m_scope({ Messages, FileDialogs, Popups, Colors, Fonts, Help, Processes, Clipboard })
{ }

} // namespace quelmora::platform
