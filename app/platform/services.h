#pragma once

#include "app/platform/popupline.h"
#include "core/testdata/notifier.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace quelmora::platform {

// The desktop services every window uses. Production code calls these, never the toolkit's
// message boxes or file dialogs directly, so that tests replace them with recorders and no test
// ever blocks in a dialog.

// A text in both interface languages; the one shown is chosen by IsEnglish.
struct Bilingual
{
    std::string English;
    std::string Russian;

    const std::string& Text(bool english) const { return english ? English : Russian; }
    bool operator==(const Bilingual&) const = default;
};

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
// The button that Enter presses, by its place in the box: "No" of Yes/No is the second.
enum class MessageDefault { First, Second, Third };

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MessageResult Show(QWidget* parent, const Bilingual& text, const Bilingual& title,
        MessageIcon icon, MessageButtons buttons, bool english,
        MessageDefault defaultButton = MessageDefault::First)
        = 0;
};

struct FileDialogRequest
{
    Bilingual Title;
    Bilingual Filter; // "Plot (*.oat)|*.oat|Editor (*.eat)|*.eat"
    int FilterIndex = 1; // entry chosen at first, from 1
    std::string FileName; // proposed name, may be empty
    std::string InitialFolder;
    std::string DefaultExt; // "oat": added to a typed name without extension when saving
    bool OverwritePrompt = true; // save: ask before replacing a file
    bool FileMustExist = true; // open: only existing files
};

struct FileDialogResult
{
    std::string Path; // full path
    std::string FileTitle; // the name without its folder
    int FilterIndex = 1; // the entry chosen, from 1: it, not the extension, decides the kind
};

// A file dialog's starting location may be a folder or a file chosen earlier; the dialog shows
// the folder itself (one that exists, or one spelt with its closing "/"), else the folder the
// file lies in (the nearest one above it that exists). Empty stays empty.
std::string FileDialogFolder(const std::string& start);

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // Nothing when the user cancels. The dialog shows FileDialogFolder(request.InitialFolder); the
    // answer is a full path: a name typed without a folder, or with a relative one, lies in the
    // folder shown, and a name saved without an extension gets the request's DefaultExt.
    std::optional<FileDialogResult> Open(
        QWidget* parent, const FileDialogRequest& request, bool english);
    std::optional<FileDialogResult> Save(
        QWidget* parent, const FileDialogRequest& request, bool english);

protected:
    // The dialog itself, asked with InitialFolder already a folder. Its path may be as the user
    // typed it.
    virtual std::optional<FileDialogResult> Ask(
        QWidget* parent, const FileDialogRequest& request, bool english, bool save)
        = 0;
};

class PopupMenuService
{
public:
    virtual ~PopupMenuService() = default;
    // Pops the lines up at the mouse position and returns the id of the chosen line, or
    // PopupDismissed.
    virtual int Popup(QWidget* owner, const PopupLines& lines) = 0;
};

class ColorDialogService
{
public:
    virtual ~ColorDialogService() = default;
    // Starts from `initial` with the custom colours open; nothing when cancelled.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
};

// A font with its text colour, as the font dialog offers both.
struct FontChoice
{
    QFont Font;
    QColor Color;
    bool operator==(const FontChoice&) const = default;
};

// What a font dialog hands back on OK. The dialog can show neither a family alias nor a
// family missing here, nor a fractional size, nor a style its family lacks, so what it showed
// at the start (`shown`) may already differ from the font it was given (`preset`). Each
// property the user left as shown keeps the preset's value; each one changed is taken from
// `chosen`.
QFont KeptFont(const QFont& preset, const QFont& shown, const QFont& chosen);

class FontDialogService
{
public:
    virtual ~FontDialogService() = default;
    virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) = 0;
};

class HelpService
{
public:
    virtual ~HelpService() = default;
    // Opens the help book ("quelmora_e", "quelmora", "tolvara_e", "tolvara") at a topic number.
    virtual void ShowTopic(QWidget* owner, const std::string& book, int32_t topic) = 0;
};

class ProcessService
{
public:
    virtual ~ProcessService() = default;
    // Starts a program without waiting for it; false when it could not be started.
    virtual bool StartDetached(const std::string& program,
        const std::vector<std::string>& arguments, const std::string& workingFolder)
        = 0;
    // Opens a document with the desktop's default application.
    virtual bool OpenDocument(const std::string& path) = 0;
};

class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    // The clipboard's plain text; empty when it holds none.
    virtual std::string Text() = 0;
    // Clears the clipboard and puts the text on it.
    virtual void SetText(const std::string& text) = 0;
    // Clears the clipboard and puts the picture on it.
    virtual void SetImage(const QImage& picture) = 0;
};

struct ServiceSet
{
    std::shared_ptr<MessageService> Messages;
    std::shared_ptr<FileDialogService> FileDialogs;
    std::shared_ptr<PopupMenuService> Popups;
    std::shared_ptr<ColorDialogService> Colors;
    std::shared_ptr<FontDialogService> Fonts;
    std::shared_ptr<HelpService> Help;
    std::shared_ptr<ProcessService> Processes;
    std::shared_ptr<ClipboardService> Clipboard;
};

// The services in use: the desktop's own unless a test has put recorders in their place.
ServiceSet& Services();
// The desktop's implementations.
ServiceSet DesktopServices();

// Puts a set of services in place for its lifetime (members left empty keep the current ones).
class ScopedServices
{
public:
    explicit ScopedServices(const ServiceSet& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    ServiceSet m_saved;
};

// A message in the interface language of the process session, through the message service.
MessageResult ShowMessage(const Bilingual& text, const Bilingual& title,
    MessageIcon icon = MessageIcon::Information, MessageButtons buttons = MessageButtons::Ok,
    QWidget* parent = nullptr, MessageDefault defaultButton = MessageDefault::First);

// Lets the core's messages (already in one language) reach the message service.
class ServiceNotifier final : public Notifier
{
public:
    void Show(
        const std::string& title, const std::string& text, quelmora::MessageIcon icon) override;
};

} // namespace quelmora::platform
