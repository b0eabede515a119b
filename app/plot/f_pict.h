#pragma once

// A picture window: shows one exported plot picture. Each export makes a new one, a child window
// of the main window captioned "Plot 1", "Plot 2" ...

#include "app/platform/picturebox.h"

#include <QWidget>

namespace quelmora {

class F_pict final : public QWidget
{
    Q_OBJECT

public:
    explicit F_pict(QWidget* parent = nullptr);

    platform::PictureBox* P_picture() const { return m_picture; }
    platform::PictureBox* P_hide() const { return m_hide; }
    // The picture box's whole image stretched onto the whole hidden buffer.
    void MakePicture2(platform::PictureBox* box);

private:
    platform::PictureBox* m_picture;
    platform::PictureBox* m_hide;
};

} // namespace quelmora
