#pragma once

// A picture window: shows one exported plot picture. Each export makes a new one, a child window
// of the main window captioned "Picture" until its caller numbers it ("Plot 1", "Plot 2" ...).

#include "app/platform/picturebox.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace quelmora {

class F_pict final : public QWidget
{
    Q_OBJECT

public:
    explicit F_pict(QWidget* parent = nullptr);

    // The caption in both interface languages: the window shows the one of the moment, and takes
    // the other as it is activated after a language switch.
    void SetTitles(const QString& english, const QString& russian);

    platform::PictureBox* P_picture() const { return m_picture; }
    platform::PictureBox* P_hide() const { return m_hide; }
    // The picture box's whole image stretched onto the whole hidden buffer.
    void MakePicture2(platform::PictureBox* box);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TitleInLanguage();

    QString m_english;
    QString m_russian;
    platform::PictureBox* m_picture;
    platform::PictureBox* m_hide;
};

// The picture as a bitmap file, written whole (never half); false when it could not be.
bool WriteBitmapFile(const QImage& picture, const std::string& path);
// The error message of a picture that could not be saved, naming the file.
void ReportUnsavedPicture(const std::string& path);
// The save dialog "Save picture as BMP-file" for a picture: a chosen name (".bmp" added when it
// has no extension) receives the picture as a bitmap, written whole; a file that cannot be
// written is reported. Cancel saves nothing.
void SavePictureAsBmp(QWidget* parent, const QImage& picture);

} // namespace quelmora
