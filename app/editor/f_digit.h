#pragma once

// The plot digitizer "Digital": a picture of a plot stretched over its picture area, the values
// its edges stand for (X1, X2 left to right, Y1, Y2 bottom to top), and a list of the points
// clicked on it. A child window of the main window's MDI area. bmp, gif, jpg and png load
// through Qt; wmf and emf are converted to SVG by the desktop's metafile converters and drawn
// from that.

#include "loggerrules.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QSvgRenderer;
class QTableWidget;

namespace quelmora {

struct Session;

namespace digit {
// The picture area Img_digit: the picture stretched to its size, the dots over it and the
// crop frame.
class DigitImage final : public QWidget
{
    Q_OBJECT

public:
    explicit DigitImage(QWidget* parent);
    ~DigitImage() override;
    QPixmap Picture;
    std::shared_ptr<QSvgRenderer> Vector;
    std::vector<QPointF> Dots; // kept overlay, in the area's pixels
    bool CropShown = false;
    QRect Crop; // Sh_crop, in the area's pixels

signals:
    void MouseDown(int button, int x, int y);
    void MouseMove(int buttons, int x, int y);
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
} // namespace digit

class F_digit final : public QWidget
{
    Q_OBJECT

public:
    explicit F_digit(Session& session, QWidget* parent = nullptr);
    ~F_digit() override;

    // The one digitizer in the area (made and shown when there is none) with the picture loaded.
    static F_digit* Show(QMdiArea* area, Session& session, const std::string& picture);

    // Loads a picture into Img_digit; a file that cannot be drawn is reported and leaves no
    // picture.
    bool LoadPicture(const std::string& path);
    // The mouse on the picture area, in its pixels (button 1 left, 2 right).
    void Img_digit_MouseDown(int button, int x, int y);
    void Img_digit_MouseMove(int buttons, int x, int y);
    void Img_digit_MouseUp(int x, int y);
    void C_Refresh_Click();
    void C_Clear_Click();
    void Ch_crop_Click();
    // "Close": the window goes, with its frame in the document area.
    void C_close_Click();

    logger::DigitCalibration Calibration() const;
    // The point list: rows 1..n of number, X and Y.
    int PointCount() const;
    QString Cell(int row, int col) const;
    digit::DigitImage* Image() const { return m_image; }
    int CropDrag() const { return m_cropDrag; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The pointer over the frame or the form outside the picture empties L_coord.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateSpanX();
    void UpdateSpanY();

    Session& m_session;
    double m_spanX = 1, m_spanY = 1; // SpanX, SpanY
    int m_cropDrag = 0; // CropDrag: 0 none, 1..4 edges left, right, top, bottom, 5 move
    QPoint m_dragAt; // CropDragX, CropDragY
    QWidget* m_frame = nullptr; // P_digit
    digit::DigitImage* m_image = nullptr; // Img_digit
    QTableWidget* m_grid = nullptr; // MSFGrid
    int m_listWidth = 0; // the point list's width, whatever the window's
    QLineEdit *m_x1 = nullptr, *m_x2 = nullptr, *m_y1 = nullptr, *m_y2 = nullptr;
    QPushButton* m_crop = nullptr; // Ch_crop
    QLabel* m_coord = nullptr; // L_coord
    QWidget* m_buttons = nullptr; // Fr_digit
};

} // namespace quelmora
