#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quelmora {

// Where a window of its own opens on the screen, and the record that lets the fitting of its
// texts keep it there. Below the text fitting and the modal showing, which both place windows.

// Outer size of a form, with its frame once shown; a form never sized gets the size its layout
// asks for.
QSize OuterSize(QWidget* form);

// Left = (screen width - form width) / 2, top = (screen height - form height) / 4. A form still
// where this put it is centred again when FitToTexts grows it.
void CenterOnScreen(QWidget* form);
// A window hidden and about to be shown again comes back with its frame at `frame`, where it
// stood, instead of where the window manager would place it anew.
void ShowsAgainAt(QWidget* window, QPoint frame);
// The place CenterOnScreen gave a form and the size it was centred at, kept as a property of the
// form.
inline constexpr const char* CentredAtProperty = "quelmoraCentredAt";

// Keeps a form centred through a change of its size: made before the change, it notes whether the
// form is still where CenterOnScreen put it (not moved since, by the user or by code);
// CenterAgain, after the change, centres it again when it was and its size is no longer the one
// it was centred at, and answers whether it did.
class KeepCentred
{
public:
    explicit KeepCentred(QWidget* form);
    bool CenterAgain();

private:
    QWidget* m_form;
    QRect m_centredAt;
};

} // namespace quelmora
