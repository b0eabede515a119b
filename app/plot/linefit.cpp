/*
 * Fits least-squares lines to the plotted points and appends fixed lines and type curves as text
 * blocks to a file. The fit functions differ only in the wells and time indices they walk: each
 * sends its switched-on points through one evaluator into fresh sums and asks those for the end
 * points. The save functions build a whole block in memory and hand it to a shared writer, which
 * appends it or tells the user of the failure.
 */
#include "app/plot/plotkinds.h"
#include "core/text/numbertext.h"
#include "linecalc.h"

#include <fstream>

namespace quelmora::linecalc {

void LineSums::Add(float x, float y)
{
    n += 1.0f;
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
}

FittedLine LineSums::Line(float x1, float x2) const
{
    // The determinant and both numerators carry the same reversed sign, so it cancels. Points (1,
    // 2) and (3, 6) give n 2, sx 4, sy 8, sxy 20, sxx 10, hence d = -4, m = 2 and b = 0. Rounding
    // aside, d is 0 with no points or when they all share one X.
    const float d = sx * sx - n * sxx;
    if (d == 0.0f)
        return {};
    const float m = (sx * sy - n * sxy) / d;
    const float b = (sx * sxy - sxx * sy) / d;
    return { x1, x2, b + m * x1, b + m * x2 };
}

namespace {

// Adds the plotted point of `well` at time index j, when it has a plotted X and Y.
void AddPoint(LineSums& sums, plot::PointEvaluator& e, int well, int j)
{
    float x = 0.0f;
    if (!e.X(well, j, x))
        return;
    const float y = e.Y(well, j);
    if (y != MissingValue)
        sums.Add(x, y);
}

bool Used(const TestData& d, int well, int j) { return d.PointFlags(well, j) == 1; }
bool Shown(const TestData& d, int well) { return d.ObsNamesShown(well) == d.ObsNames(well); }

} // namespace

FittedLine FitLineTime(Session& session, const plot::PlotFrame& frame, int o, float x1, float x2)
{
    const TestData& d = session.Test;
    plot::PointEvaluator e(session, frame);
    LineSums sums;
    // Wells and times count from 1. The caller names the well here, so its shown state is not
    // asked.
    for (int j = 1; j <= d.TimeCount; ++j)
        if (Used(d, o, j))
            AddPoint(sums, e, o, j);
    return sums.Line(x1, x2);
}

FittedLine FitLineComposite(Session& session, const plot::PlotFrame& frame, float x1, float x2)
{
    const TestData& d = session.Test;
    plot::PointEvaluator e(session, frame);
    LineSums sums;
    for (int i = 1; i <= d.ObsCount; ++i)
        if (Shown(d, i))
            for (int j = 1; j <= d.TimeCount; ++j)
                if (Used(d, i, j))
                    AddPoint(sums, e, i, j);
    return sums.Line(x1, x2);
}

FittedLine FitLineDistance(
    Session& session, const plot::PlotFrame& frame, int j, float x1, float x2)
{
    const TestData& d = session.Test;
    plot::PointEvaluator e(session, frame);
    LineSums sums;
    for (int i = 1; i <= d.ObsCount; ++i)
        if (Shown(d, i) && Used(d, i, j))
            AddPoint(sums, e, i, j);
    return sums.Line(x1, x2);
}

namespace {

void AppendPoint(std::string& out, float x, float y)
{
    out += text::GeneralNumberText(x);
    out += ',';
    out += text::GeneralNumberText(y);
    out += "\r\n";
}

bool AppendBlock(Session& session, Notifier& notifier, const std::string& block)
{
    const std::string path = session.Folders.AppFolder + "calc.tm";
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        // The flush belongs to the test: a full disk may show only when the buffer is written out.
        if (out && out.write(block.data(), static_cast<std::streamsize>(block.size())).flush())
            return true;
    }
    const bool english = session.IsEnglish;
    notifier.Show(english ? "Error" : "Ошибка",
        (english ? "The result line could not be stored in the file "
                 : "Не удалось сохранить линию результата в файле ")
            + path,
        MessageIcon::Error);
    return false;
}

} // namespace

bool SaveLineCalc(Session& session, Notifier& notifier, float x1, float x2, float y1, float y2)
{
    std::string block
        = session.Analysis.MethodName == "HLine" ? "x_HLin, y_HLin\r\n" : "x_Line, y_Line\r\n";
    AppendPoint(block, x1, y1);
    AppendPoint(block, x2, y2);
    block += "/, /\r\n";
    return AppendBlock(session, notifier, block);
}

bool SaveTypeCalc(Session& session, Notifier& notifier, std::span<const float> xs,
    std::span<const float> ys, float xmin, float ymin, float xmax, float ymax)
{
    session.Analysis.MethodName = "Type";
    std::string block = "x_Type, y_Type\r\n";
    // A view from 0 to 10 gives a margin of 1, so an X of 10.9 is saved and an X of 11 is not,
    // while a Y of 11 still is.
    const float fx = (xmax - xmin) / 10.0f;
    const float fy = (ymax - ymin) / 10.0f;
    const size_t count = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < count; ++i) {
        const float x = xs[i];
        const float y = ys[i];
        if (xmin - fx < x && x < xmax + fx && ymin - fy <= y && y <= ymax + fy)
            AppendPoint(block, x, y);
    }
    block += "/, /\r\n";
    return AppendBlock(session, notifier, block);
}

} // namespace quelmora::linecalc
