#pragma once

// The scheme dialog "Choose conceptual scheme": the scheme group, the boundary condition and
// the boundary position, with the scheme's pictures and description; and the window F_img that
// shows the current picture enlarged. The lists follow a scheme::SchemeChoice.

#include "schememodel.h"
#include "setuplinks.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace quelmora {

class F_img;

class F_schema final : public QDialog
{
    Q_OBJECT

public:
    explicit F_schema(SetupLinks links, QWidget* parent = nullptr);
    ~F_schema() override;

    // Loads the dialog from the session (the opening) and shows it modal.
    void Open();

    // The path of picture n of the current scheme and of its description, resolved in the
    // resource folder without regard to case.
    std::string PicturePath(int n) const;
    std::string DescriptionPath() const;

    F_img* ImageWindow() const { return m_img; }
    const scheme::SchemeChoice& Choice() const { return m_choice; }

public slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();
    void C_next_Click(int index);

protected:
    // The close box and Esc act as Cancel: the saved scheme and position come back, so that a
    // later key never runs with the variant of a scheme that was not chosen.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Cmb_schema_Click(int index);
    void Cmb_kind_Click(int index);
    void Cmb_limit_Click(int index);
    void Img_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void FillLists();
    // The controls, the session's key and position, the picture and the description from the
    // model.
    void Sync();
    void LoadPictureAndText();
    void CenterImage();
    void CloseForm();
    bool InEditor() const;

    SetupLinks m_links;
    scheme::SchemeChoice m_choice;
    std::string m_savedSchemeKey; // SavedSchemeKey
    std::string m_savedBoundaryPosition; // SavedBoundaryPosition
    bool m_closing = false;
    int m_shownPicture = -1;
    std::string m_shownBase;

    QTabWidget* m_tab = nullptr; // SSTab
    QComboBox* m_schema = nullptr; // Cmb_schema
    QComboBox* m_kind = nullptr; // Cmb_kind
    QComboBox* m_limit = nullptr; // Cmb_limit
    QLabel* m_lSchema = nullptr;
    QLabel* m_lKind = nullptr;
    QLabel* m_lLimit = nullptr;
    QLabel* m_image = nullptr; // Img
    QLabel* m_number = nullptr; // L_number
    std::vector<QPushButton*> m_next; // C_next(0), C_next(1)
    QTextBrowser* m_info = nullptr; // RT_info
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    F_img* m_img = nullptr;
};

// The current scheme picture enlarged, without a caption bar; Esc or a click hides it.
class F_img final : public QWidget
{
    Q_OBJECT

public:
    explicit F_img(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_frame = nullptr; // Pict0
    QLabel* m_picture = nullptr; // Pict
};

} // namespace quelmora
