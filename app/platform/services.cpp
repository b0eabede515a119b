/*
 * Implements the desktop services with Qt and keeps the one shared set through which callers reach
 * them. Services() builds that set on first use; ScopedServices swaps members of it and puts the
 * old ones back when it ends. File dialogs run in three steps: the starting location is turned
 * into a folder, the dialog is asked, and the path it gives is completed against that same folder.
 * ShowMessage and ServiceNotifier add the session's language and pass messages on to whichever
 * message service is installed.
 */
#include "services.h"

#include "app/platform/appstate.h"
#include "app/platform/filefilter.h"
#include "app/platform/helpwindow.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"

#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace quelmora::platform {

// Works on a copy of the preset, so properties not compared here stay as they were. Example: the
// preset has 10.5 points, the dialog shows 10, and the user changes only the weight. The sizes of
// shown and chosen are equal, so 10.5 stays, and only the weight is taken over.
QFont KeptFont(const QFont& preset, const QFont& shown, const QFont& chosen)
{
    QFont kept = preset;
    if (chosen.family() != shown.family())
        kept.setFamily(chosen.family());
    if (chosen.pointSizeF() != shown.pointSizeF())
        kept.setPointSizeF(chosen.pointSizeF());
    if (chosen.weight() != shown.weight())
        kept.setWeight(chosen.weight());
    if (chosen.style() != shown.style())
        kept.setStyle(chosen.style());
    if (chosen.underline() != shown.underline())
        kept.setUnderline(chosen.underline());
    if (chosen.strikeOut() != shown.strikeOut())
        kept.setStrikeOut(chosen.strikeOut());
    return kept;
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shows a modal message box and translates between the program's enums and Qt's buttons.
class DesktopMessages final : public MessageService
{
public:
    MessageResult Show(QWidget* parent, const Bilingual& text, const Bilingual& title,
        MessageIcon icon, MessageButtons buttons, bool english,
        MessageDefault defaultButton) override
    {
        // Without a parent the box belongs to the main window, if there is one.
        QMessageBox box(parent ? parent : MainWindowOrNull());
        box.setWindowTitle(Q(title.Text(english)));
        box.setText(Q(text.Text(english)));
        switch (icon) {
        case MessageIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::None:
            break;
        }
        // Ties a Qt button to the result reported for it and to its Russian caption.
        struct Button
        {
            QMessageBox::StandardButton button;
            MessageResult result;
            const char* russian;
        };
        // The order of entries matters: the default button is picked by its place in this list,
        // and the last entry is the final fallback answer.
        std::vector<Button> list;
        switch (buttons) {
        case MessageButtons::Ok:
            list = { { QMessageBox::Ok, MessageResult::Ok, "ОК" } };
            break;
        case MessageButtons::OkCancel:
            list = { { QMessageBox::Ok, MessageResult::Ok, "ОК" },
                { QMessageBox::Cancel, MessageResult::Cancel, "Отмена" } };
            break;
        case MessageButtons::YesNo:
            list = { { QMessageBox::Yes, MessageResult::Yes, "Да" },
                { QMessageBox::No, MessageResult::No, "Нет" } };
            break;
        case MessageButtons::YesNoCancel:
            list = { { QMessageBox::Yes, MessageResult::Yes, "Да" },
                { QMessageBox::No, MessageResult::No, "Нет" },
                { QMessageBox::Cancel, MessageResult::Cancel, "Отмена" } };
            break;
        case MessageButtons::RetryCancel:
            list = { { QMessageBox::Retry, MessageResult::Retry, "Повтор" },
                { QMessageBox::Cancel, MessageResult::Cancel, "Отмена" } };
            break;
        case MessageButtons::AbortRetryIgnore:
            list = { { QMessageBox::Abort, MessageResult::Abort, "Стоп" },
                { QMessageBox::Retry, MessageResult::Retry, "Повтор" },
                { QMessageBox::Ignore, MessageResult::Ignore, "Пропустить" } };
            break;
        }
        QMessageBox::StandardButtons standard;
        for (const auto& b : list)
            standard |= b.button;
        // The buttons must be set first, because box.button() below finds only buttons the box
        // already has.
        box.setStandardButtons(standard);
        // In English the buttons keep the captions Qt gives them.
        if (!english)
            for (const auto& b : list)
                box.button(b.button)->setText(QString::fromUtf8(b.russian));
        // A place beyond the last button is cut down to the last: Third in a Yes/No box gives
        // min(2, 1) = 1, which is No. The subtraction needs a list that isn't empty; each
        // MessageButtons value fills it.
        const auto at = std::min(static_cast<size_t>(defaultButton), list.size() - 1);
        box.setDefaultButton(list[at].button);
        const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& b : list)
            if (b.button == chosen)
                return b.result;
        // Closed by the title bar: the answer of its Cancel, else of its only button.
        for (const auto& b : list)
            if (b.result == MessageResult::Cancel)
                return b.result;
        return list.back().result;
    }

private:
    static QWidget* MainWindowOrNull() { return MainWindow(); }
};

// Runs Qt's file dialog. The public Open and Save of the base class call Ask with the folder
// already worked out and complete the path afterwards.
class DesktopFileDialogs final : public FileDialogService
{
protected:
    std::optional<FileDialogResult> Ask(
        QWidget* parent, const FileDialogRequest& request, bool english, bool save) override
    {
        return Run(
            parent, request, english, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    }

private:
    static std::optional<FileDialogResult> Run(QWidget* parent, const FileDialogRequest& request,
        bool english, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(parent, Q(request.Title.Text(english)));
        dialog.setAcceptMode(mode);
        // FileMustExist counts only when opening; saving must accept a name that does not exist
        // yet.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen && request.FileMustExist
                ? QFileDialog::ExistingFile
                : QFileDialog::AnyFile);
        if (mode == QFileDialog::AcceptSave && !request.OverwritePrompt)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList filters;
        for (const auto& f : NameFilters(request.Filter.Text(english)))
            filters << Q(f);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // The request counts filters from 1 and the list from 0. With two filters, 2 selects
            // entry 1, while 0 or 3 falls back to entry 0.
            const int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size()
                ? request.FilterIndex - 1
                : 0;
            dialog.selectNameFilter(filters[index]);
        }
        if (!request.DefaultExt.empty())
            dialog.setDefaultSuffix(Q(request.DefaultExt));
        // The folder is set before the file name, so that a proposed bare name is selected inside
        // it.
        if (!request.InitialFolder.empty())
            dialog.setDirectory(Q(request.InitialFolder));
        if (!request.FileName.empty())
            dialog.selectFile(Q(request.FileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        FileDialogResult result;
        result.Path = dialog.selectedFiles().front().toStdString();
        result.FileTitle = QFileInfo(dialog.selectedFiles().front()).fileName().toStdString();
        // The filter is found again by its text, so of two entries with the same text the first is
        // reported. If none matches, as with an empty list, indexOf gives -1 and the result is 1.
        const int chosen = filters.indexOf(dialog.selectedNameFilter());
        result.FilterIndex = chosen >= 0 ? chosen + 1 : 1;
        return result;
    }
};

// Builds a menu for one call and waits until it closes.
class DesktopPopups final : public PopupMenuService
{
public:
    int Popup(QWidget* owner, const PopupLines& lines) override
    {
        QMenu menu(owner);
        for (const auto& line : lines) {
            QAction* action = menu.addAction(Q(line.caption));
            // The id travels with the action, so the answer depends neither on the line's position
            // nor on its caption, and two lines may share a caption.
            action->setData(line.id);
            // Lines that aren't checked stay uncheckable.
            if (line.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
        QAction* chosen = menu.exec(QCursor::pos());
        // exec() gives null when the menu is dismissed. A line whose id equals PopupDismissed
        // could not be told apart from that.
        return chosen ? chosen->data().toInt() : PopupDismissed;
    }
};

class DesktopColors final : public ColorDialogService
{
public:
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        // Qt reports a cancelled colour dialog as an invalid colour.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }
};

// The font dialog with the text colour beside it, as the settings of captions and labels
// keep both.
class DesktopFonts final : public FontDialogService
{
public:
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override
    {
        // The toolkit's own font dialog, so that its keys are its own: Enter (also in the size
        // or family box) takes the font, Escape cancels. The colour choice joins it above its
        // buttons.
        // The dialog lists real families only: started on an alias it would find none of its
        // styles and show the font plain, so it starts on the family the alias stands for.
        QFont start = initial.Font;
        // QFontInfo names the family actually matched for the font, whereas QFont::family() would
        // return the alias again.
        start.setFamily(QFontInfo(initial.Font).family());
        QFontDialog dialog(start, parent);
        // A native dialog would not show the button added to the layout below.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        // Taken before the user can change anything: this is the baseline KeptFont compares the
        // chosen font with.
        const QFont shown = dialog.currentFont();
        // Both lambdas refer to this variable, which works because the dialog runs and closes
        // within this function.
        QColor color = initial.Color;
        auto* colorButton = new QPushButton(QColorDialog::tr("Select Color"), &dialog);
        const auto paintButton = [colorButton, &color] {
            colorButton->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
        };
        paintButton();
        QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
            // Cancelling the colour dialog gives an invalid colour, and the earlier choice stays.
            const QColor c = QColorDialog::getColor(color, &dialog);
            if (c.isValid()) {
                color = c;
                paintButton();
            }
        });
        // Either lookup may give null, since the layout is Qt's own; the branches below allow for
        // that.
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        int row = 0, column = 0, rows = 0, columns = 0;
        if (grid && buttons && grid->indexOf(buttons) >= 0) {
            // The position must be read before removeWidget, as the item has no index afterwards.
            // A button box in row 5 moves to row 6, and the colour button takes row 5 across the
            // same columns.
            grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
            grid->removeWidget(buttons);
            grid->addWidget(colorButton, row, column, 1, columns, Qt::AlignLeft);
            grid->addWidget(buttons, row + 1, column, rows, columns);
        } else if (dialog.layout()) {
            // Without the expected grid the colour button simply goes at the end of the layout.
            dialog.layout()->addWidget(colorButton);
        }
        // Cancelling also drops a colour picked meanwhile.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The preset passed is the caller's font, not start, so an alias survives when the user
        // leaves the family alone.
        return FontChoice { KeptFont(initial.Font, shown, dialog.selectedFont()), color };
    }
};

class DesktopHelp final : public HelpService
{
public:
    void ShowTopic(QWidget* owner, const std::string& book, int32_t topic) override
    {
        // The session's resource folder comes first; ResourceFolder() is asked only when that is
        // empty.
        std::string folder = AppSession().Folders.ResourceFolder;
        if (folder.empty())
            folder = ResourceFolder();
        HelpWindow::Open(owner, folder, book, topic);
    }
};

class DesktopProcesses final : public ProcessService
{
public:
    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
        const std::string& workingFolder) override
    {
        // Arguments are handed over one by one, without a shell, so a space inside one needs no
        // quoting.
        QStringList args;
        for (const auto& a : arguments)
            args << Q(a);
        // An empty working folder means the new process inherits this one's.
        return QProcess::startDetached(Q(program), args, Q(workingFolder));
    }
    bool OpenDocument(const std::string& path) override
    {
        // fromLocalFile treats the text as a path, so characters such as "#" or "%" in a file name
        // aren't read as URL syntax.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
    }
};

// Works on the application's clipboard, so a QGuiApplication must exist before any call.
class DesktopClipboard final : public ClipboardService
{
public:
    std::string Text() override { return QGuiApplication::clipboard()->text().toStdString(); }
    void SetText(const std::string& text) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(Q(text));
    }
    void SetImage(const QImage& picture) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(picture);
    }
};

} // namespace

// Example: for "/data/plots/a.oat", where "/data/plots" is gone but "/data" exists, the walk tries
// "/data/plots" and then returns "/data".
std::string FileDialogFolder(const std::string& start)
{
    namespace fs = std::filesystem;
    // A folder as the program spells one (ending with "/") is taken as it stands.
    if (start.empty() || start.back() == '/' || FolderExists(start))
        return start;
    // A bare name such as "a.oat" has an empty parent path, so the loop does not run and the name
    // comes back unchanged.
    for (fs::path folder = fs::path(start).parent_path(); !folder.empty();) {
        if (FolderExists(folder.string()))
            return folder.string();
        fs::path up = folder.parent_path();
        // The parent of a root is the root itself; without this check the loop would never end if
        // the root were not found.
        if (up == folder)
            break;
        folder = std::move(up);
    }
    return start;
}

namespace {
// A name the user typed is taken where the dialog showed it: a file dialog started from a file
// would otherwise join the name to that file as if it were a folder, and nothing could be
// written there.
std::optional<FileDialogResult> Resolved(
    std::optional<FileDialogResult> chosen, const FileDialogRequest& asked, bool save)
{
    namespace fs = std::filesystem;
    // A cancelled dialog and an empty path pass through untouched.
    if (!chosen || chosen->Path.empty())
        return chosen;
    fs::path path(chosen->Path);
    // Normalising works on the text alone, so the file need not exist: "../b.oat" typed in
    // "/data/plots" becomes "/data/b.oat".
    if (path.is_relative() && !asked.InitialFolder.empty())
        path = (fs::path(asked.InitialFolder) / path).lexically_normal();
    // Any dot in the name counts as an extension: with "oat" as default, "run" becomes "run.oat"
    // but "run.1" stays. Only the file name is searched, so dots in folder names don't matter.
    if (save && !asked.DefaultExt.empty() && path.has_filename()
        && path.filename().string().find('.') == std::string::npos)
        path += "." + asked.DefaultExt;
    // The title is rebuilt together with the path so that the two agree; the filter index stays as
    // the dialog gave it.
    if (path.string() != chosen->Path) {
        chosen->Path = path.string();
        chosen->FileTitle = path.filename().string();
    }
    return chosen;
}
} // namespace

// The folder is replaced in a copy, and both the dialog and Resolved get that copy: a relative
// name must be joined to the folder shown, not to the location the caller passed.
std::optional<FileDialogResult> FileDialogService::Open(
    QWidget* parent, const FileDialogRequest& request, bool english)
{
    FileDialogRequest asked = request;
    asked.InitialFolder = FileDialogFolder(request.InitialFolder);
    return Resolved(Ask(parent, asked, english, false), asked, false);
}

// Same path as Open, but the save flag also makes Resolved add the default extension.
std::optional<FileDialogResult> FileDialogService::Save(
    QWidget* parent, const FileDialogRequest& request, bool english)
{
    FileDialogRequest asked = request;
    asked.InitialFolder = FileDialogFolder(request.InitialFolder);
    return Resolved(Ask(parent, asked, english, true), asked, true);
}

// The order must follow the members of ServiceSet, which is filled by position. Each call creates
// new objects.
ServiceSet DesktopServices()
{
    return { std::make_shared<DesktopMessages>(), std::make_shared<DesktopFileDialogs>(),
        std::make_shared<DesktopPopups>(), std::make_shared<DesktopColors>(),
        std::make_shared<DesktopFonts>(), std::make_shared<DesktopHelp>(),
        std::make_shared<DesktopProcesses>(), std::make_shared<DesktopClipboard>() };
}

// Returns a reference to the single set, so an assignment through it changes what later callers
// get.
ServiceSet& Services()
{
    static ServiceSet services = DesktopServices();
    return services;
}

// The whole set is copied before anything is replaced; the copied pointers keep the replaced
// services alive until they return.
ScopedServices::ScopedServices(const ServiceSet& replacement)
    : m_saved(Services())
{
    ServiceSet& s = Services();
    if (replacement.Messages)
        s.Messages = replacement.Messages;
    if (replacement.FileDialogs)
        s.FileDialogs = replacement.FileDialogs;
    if (replacement.Popups)
        s.Popups = replacement.Popups;
    if (replacement.Colors)
        s.Colors = replacement.Colors;
    if (replacement.Fonts)
        s.Fonts = replacement.Fonts;
    if (replacement.Help)
        s.Help = replacement.Help;
    if (replacement.Processes)
        s.Processes = replacement.Processes;
    if (replacement.Clipboard)
        s.Clipboard = replacement.Clipboard;
}

// Restores the whole set, including members this scope did not replace. Nested scopes must
// therefore end in reverse order: if an outer one ended first, the inner one would later put the
// outer one's services back.
ScopedServices::~ScopedServices() { Services() = m_saved; }

// The language is read from the session at each call, so a switch takes effect with the next
// message.
MessageResult ShowMessage(const Bilingual& text, const Bilingual& title, MessageIcon icon,
    MessageButtons buttons, QWidget* parent, MessageDefault defaultButton)
{
    return Services().Messages->Show(
        parent, text, title, icon, buttons, AppSession().IsEnglish, defaultButton);
}

void ServiceNotifier::Show(
    const std::string& title, const std::string& text, quelmora::MessageIcon icon)
{
    // The core has a MessageIcon enum of its own, so values are mapped by name; those other than
    // Error and Warning become Information.
    MessageIcon shown = MessageIcon::Information;
    if (icon == quelmora::MessageIcon::Error)
        shown = MessageIcon::Error;
    else if (icon == quelmora::MessageIcon::Warning)
        shown = MessageIcon::Warning;
    // The same text fills both languages, so the session's language makes no difference. The box
    // has only an Ok button, and its answer is dropped.
    ShowMessage({ text, text }, { title, title }, shown);
}

} // namespace quelmora::platform
