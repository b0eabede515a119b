#pragma once

#include "app/platform/services.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <string>
#include <vector>

namespace quelmora::platform {

// Stand-ins for the desktop services that record every request and answer from a script, so
// that tests of windows never block. Answers not scripted: Ok / Yes, a cancelled file dialog,
// a dismissed popup, a cancelled colour or font dialog.

class RecordingMessages final : public MessageService
{
public:
    struct Message
    {
        Bilingual Text;
        Bilingual Title;
        MessageIcon Icon;
        MessageButtons Buttons;
        bool English;
        MessageDefault Default = MessageDefault::First; // the button Enter would press
        // The window the box belongs to and opens above: its parent's window, else the main
        // window.
        QPointer<QWidget> Owner;
        std::string Shown() const { return Text.Text(English); }
    };
    // Unscripted, the answer is the first button whatever the default.
    MessageResult Show(QWidget* parent, const Bilingual& text, const Bilingual& title,
        MessageIcon icon, MessageButtons buttons, bool english,
        MessageDefault defaultButton) override;

    std::vector<Message> Messages;
    std::deque<MessageResult> Answers;
};

class RecordingFileDialogs final : public FileDialogService
{
public:
    struct Request
    {
        bool Save;
        FileDialogRequest Dialog;
        bool English;
        QPointer<QWidget> Owner; // as for a message box
    };
    // As the dialog asks: InitialFolder is the folder shown.
    std::vector<Request> Requests;
    // As the user answers: a full path, or a name as typed into the dialog.
    std::deque<std::optional<FileDialogResult>> Answers;

protected:
    std::optional<FileDialogResult> Ask(
        QWidget* parent, const FileDialogRequest& request, bool english, bool save) override;
};

class RecordingPopups final : public PopupMenuService
{
public:
    int Popup(QWidget* owner, const PopupLines& lines) override;

    std::vector<PopupLines> Shown;
    std::deque<int> Choices; // ids to choose, in order
};

class RecordingColors final : public ColorDialogService
{
public:
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;

    std::vector<QColor> Initial;
    std::deque<std::optional<QColor>> Answers;
};

class RecordingFonts final : public FontDialogService
{
public:
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override;

    std::vector<FontChoice> Initial;
    std::deque<std::optional<FontChoice>> Answers;
};

class RecordingHelp final : public HelpService
{
public:
    struct Topic
    {
        std::string Book;
        int32_t Number;
        bool operator==(const Topic&) const = default;
    };
    void ShowTopic(QWidget* owner, const std::string& book, int32_t topic) override;

    std::vector<Topic> Topics;
};

class RecordingProcesses final : public ProcessService
{
public:
    struct Start
    {
        std::string Program;
        std::vector<std::string> Arguments;
        std::string WorkingFolder;
    };
    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
        const std::string& workingFolder) override;
    bool OpenDocument(const std::string& path) override;

    std::vector<Start> Starts;
    std::vector<std::string> Documents;
};

// The clipboard as a text held here; every text and picture put on it is recorded.
class RecordingClipboard final : public ClipboardService
{
public:
    std::string Text() override { return Content; }
    void SetText(const std::string& text) override
    {
        Content = text;
        Set.push_back(text);
    }
    void SetImage(const QImage& picture) override
    {
        Content.clear();
        Images.push_back(picture);
    }

    std::string Content;
    std::vector<std::string> Set;
    std::vector<QImage> Images; // every picture put on it
};

// All recorders at once, in place for the lifetime of this object.
class RecordingServices
{
public:
    RecordingServices();

    std::shared_ptr<RecordingMessages> Messages;
    std::shared_ptr<RecordingFileDialogs> FileDialogs;
    std::shared_ptr<RecordingPopups> Popups;
    std::shared_ptr<RecordingColors> Colors;
    std::shared_ptr<RecordingFonts> Fonts;
    std::shared_ptr<RecordingHelp> Help;
    std::shared_ptr<RecordingProcesses> Processes;
    std::shared_ptr<RecordingClipboard> Clipboard;

private:
    ScopedServices m_scope;
};

} // namespace quelmora::platform
