/*
 * Sizes the strip beside a plot to its labels, and records printed texts while a watch exists.
 * LabelRoom computes a width, and KeepLabelRoom applies a given width to the axis, the corners and
 * the area. Note and Cleared reach the current watch through one file-wide pointer and do nothing
 * without it.
 */
#include "labelroom.h"

#include <QFontMetricsF>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quelmora::platform {

namespace {

// Not owned. One watch at a time: the destructor sets null and restores no earlier watch.
ScopedPrintWatch* CurrentWatch = nullptr;

} // namespace

int LabelRoom(int design, const LabelRoomNeed& need)
{
    double widest = 0;
    // The text and its lead must fit in the width less its margin share: (45 + 3) / (1 - 0.25) =
    // 64, returned as 65.
    for (double w : need.YLabels)
        widest = std::max(widest, (w + need.Lead) / (1.0 - need.YMargin));
    for (double w : need.CornerLabels)
        widest = std::max(widest, w + need.CornerShort);
    // No labels leave 0, and a margin of 1 divides by zero; an infinite value must not reach the
    // cast to int.
    if (!(widest > 0) || !std::isfinite(widest))
        return design;
    return std::max(design, static_cast<int>(std::ceil(widest)) + 1);
}

bool KeepLabelRoom(int room, QWidget* yAxis, QWidget* yCorner, QWidget* xCorner, QWidget* area,
    QWidget* xAxis, int cornerShort)
{
    const int shift = room - yAxis->width();
    if (shift == 0)
        return false;
    yAxis->resize(room, yAxis->height());
    yCorner->resize(room, yCorner->height());
    xCorner->resize(room - cornerShort, xCorner->height());
    for (QWidget* w : { area, xAxis }) {
        QRect g = w->geometry();
        // setLeft keeps the right edge: with a shift of 11, left 50 and width 300 become 61 and
        // 289.
        g.setLeft(g.left() + shift);
        g.setWidth(std::max(1, g.width()));
        w->setGeometry(g);
    }
    return true;
}

void KeepLeastSize(QWidget* window, QSize least)
{
    if (window->minimumSize() == least)
        return;
    window->setMinimumSize(least);
    // The frame's least size adds its own borders: 410 wide around contents of 400 adds 10.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->setMinimumSize(least + frame->size() - frame->contentsRect().size());
}

ScopedPrintWatch::ScopedPrintWatch() { CurrentWatch = this; }

ScopedPrintWatch::~ScopedPrintWatch() { CurrentWatch = nullptr; }

bool ScopedPrintWatch::Watching() { return CurrentWatch != nullptr; }

void ScopedPrintWatch::Note(
    const QWidget* picture, const QString& text, const QRectF& rect, const QFont& font)
{
    if (!CurrentWatch)
        return;
    const QFontMetricsF metrics(font);
    // The tight bounds are measured from the baseline, which lies one ascent below the top of the
    // rectangle.
    const QRectF ink
        = metrics.tightBoundingRect(text).translated(rect.left(), rect.top() + metrics.ascent());
    CurrentWatch->m_texts.push_back({ picture, text, rect, ink });
}

void ScopedPrintWatch::Cleared(const QWidget* picture)
{
    if (!CurrentWatch)
        return;
    auto& texts = CurrentWatch->m_texts;
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                    [picture](const Printed& p) { return p.Picture == picture; }),
        texts.end());
}

} // namespace quelmora::platform
