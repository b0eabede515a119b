#pragma once

// "Create analytical model": the scheme chooser of the areal model (scheme group and sub-scheme,
// layer arrangement, boundary conditions, anisotropy, a picture of the scheme, the model's
// dimensions, origin and static level). Its "Create..." command is disabled. The parameters
// dialog shows it as the read-only view of the open model's scheme.
#include "app/arealmodel/amodelscheme.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quelmora {

class F_Acreate final : public QDialog
{
    Q_OBJECT

public:
    explicit F_Acreate(QWidget* parent = nullptr);
    // The creation: shown modally by convention (the main window disabled).
    static F_Acreate* Show(QWidget* parent);
    // The read-only view of the open model (whose folder holds "layer.am"); shown beside the
    // dialog that opened it, which keeps the main window disabled.
    static F_Acreate* ShowView(QWidget* parent, const std::string& modelFolder);
    void ShowScheme(const std::string& modelFolder);

    const amodel::SchemeChoice& Choice() const { return m_choice; }
    QLineEdit* Box(const char* name) const;
    // The key of the picture shown, and whether it could be read.
    const std::string& PictureKey() const { return m_pictureKey; }
    bool PictureShown() const;
    // The path of a scheme picture: "PICTURE/" + key in the resource folder, found without regard
    // to case; read in place, its format taken from the content.
    static std::string PicturePath(const std::string& key);

    void Lst_schema_Click(int group);
    void Lst_subSchema_Click(int subScheme);
    void Ch_aniz_Click(int k);
    void C_next_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_cncl_Click();
    void C_close_Click();
    void C_help_Click();

private:
    void Sync();
    void ShowSchemePicture(const std::string& key);
    void LeaveBox(QLineEdit* box);

    amodel::SchemeChoice m_choice;
    bool m_view = false;
    bool m_syncing = false;
    std::string m_pictureKey;
    QListWidget* m_schema = nullptr;
    QListWidget* m_sub = nullptr;
    QLabel* m_img = nullptr;
    QGroupBox* m_bound = nullptr;
    std::array<QRadioButton*, 6> m_opBound {};
    QGroupBox* m_aniz = nullptr;
    std::array<QCheckBox*, 2> m_chAniz {};
    QPushButton* m_next = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cncl = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_choose = nullptr;
    QGroupBox* m_show1 = nullptr;
    QGroupBox* m_show2 = nullptr;
};

} // namespace quelmora
