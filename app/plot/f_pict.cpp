/*
 * Shows an exported plot picture in a window and writes such pictures to BMP files. The window
 * holds a visible picture box and a hidden one that receives a stretched copy through
 * MakePicture2. Both captions are stored, and TitleInLanguage picks one by the session's language
 * whenever the titles are set or the window is activated. The save functions need no window: the
 * dialog yields a path, the image is encoded and written, and a failure ends in a message.
 */
#include "f_pict.h"

#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"

#include <QBuffer>
#include <QEvent>
#include <QMdiSubWindow>

namespace quelmora {

F_pict::F_pict(QWidget* parent)
    : QWidget(parent)
    , m_picture(new platform::PictureBox(this))
    , m_hide(new platform::PictureBox(this))
{
    setObjectName(QStringLiteral("F_pict"));
    // Its own caption until the caller gives it a numbered one: a window never opens untitled.
    setWindowTitle(QStringLiteral("Picture"));
    // The picture window, made the active document window, has the keys as such a window does.
    setFocusPolicy(Qt::StrongFocus);
    m_picture->setObjectName(QStringLiteral("P_picture"));
    m_hide->setObjectName(QStringLiteral("P_hide"));
    m_hide->setVisible(false);
}

void F_pict::SetTitles(const QString& english, const QString& russian)
{
    m_english = english;
    m_russian = russian;
    TitleInLanguage();
}

void F_pict::TitleInLanguage()
{
    // Until an English caption is set, the constructor's caption stays; the Russian one is not
    // tested.
    if (!m_english.isEmpty())
        setWindowTitle(platform::AppSession().IsEnglish ? m_english : m_russian);
}

// Being put into a sub-window changes the parent, so the connection is made here; the unique
// connection keeps a repeated change from connecting the same sub-window twice.
bool F_pict::event(QEvent* event)
{
    // A window of the document area is activated by the area.
    if (event->type() == QEvent::ParentChange)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &F_pict::TitleInLanguage,
                Qt::UniqueConnection);
    return QWidget::event(event);
}

void F_pict::changeEvent(QEvent* event)
{
    // ActivationChange also arrives when the window loses activation; only gaining it refreshes
    // the caption.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TitleInLanguage();
    QWidget::changeEvent(event);
}

void F_pict::MakePicture2(platform::PictureBox* box)
{
    // Resized first, because the scale sizes read next set how far the image is stretched.
    m_hide->resize(size());
    m_hide->PaintPicture(box->Image(), 0, 0, m_hide->ScaleWidth(), m_hide->ScaleHeight());
}

bool WriteBitmapFile(const QImage& picture, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory, so a failed encoding never touches the file at path.
    if (!picture.save(&buffer, "BMP"))
        return false;
    try {
        platform::WriteFileAtomic(path, std::string_view(bytes.constData(), bytes.size()));
    } catch (const text::FileError&) {
        return false;
    }
    return true;
}

void ReportUnsavedPicture(const std::string& path)
{
    platform::ShowMessage(
        { "The picture could not be saved to " + path, "Не удалось сохранить рисунок в " + path },
        { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

void SavePictureAsBmp(QWidget* parent, const QImage& picture)
{
    platform::FileDialogRequest request;
    request.Title = { "Save picture as BMP-file", "Сохранить картинку в виде BMP-файла" };
    request.Filter = { "*.bmp|*.bmp", "*.bmp|*.bmp" };
    request.DefaultExt = "bmp";
    request.OverwritePrompt = true;
    request.FileMustExist = false;
    const auto chosen
        = platform::Services().FileDialogs->Save(parent, request, platform::AppSession().IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    std::string path = chosen->Path;
    // "plot" becomes "plot.bmp", while "plot.1" already has a dot and stays.
    if (chosen->FileTitle.find('.') == std::string::npos)
        path += ".bmp";
    if (!WriteBitmapFile(picture, path))
        ReportUnsavedPicture(path);
}

} // namespace quelmora
