#include "f_pict.h"

namespace quelmora {

F_pict::F_pict(QWidget* parent)
    : QWidget(parent)
    , m_picture(new platform::PictureBox(this))
    , m_hide(new platform::PictureBox(this))
{
    setObjectName(QStringLiteral("F_pict"));
    m_picture->setObjectName(QStringLiteral("P_picture"));
    m_hide->setObjectName(QStringLiteral("P_hide"));
    m_hide->setVisible(false);
}

void F_pict::MakePicture2(platform::PictureBox* box)
{
    m_hide->resize(size());
    m_hide->PaintPicture(box->Image(), 0, 0, m_hide->ScaleWidth(), m_hide->ScaleHeight());
}

} // namespace quelmora
