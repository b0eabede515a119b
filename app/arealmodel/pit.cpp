/*
 * Reads an areal model's pit from its two files and works out what to draw for it in plan and
 * section. The shape file gives kind, size, depth and vertex count, and the vertex count governs
 * how the polygon file is read. Position, size, depth and vertices go into the model, while the
 * returned Pit keeps the kind and the drawing style. DrawPitGeometry therefore needs both, filled
 * by the same ReadPitFiles call.
 */
#include "pit.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

Pit ReadPitShape(const std::string& content)
{
    text::FreeFormatReader r(content, files::PitShape);
    Pit p;
    p.Hidden = r.ReadInteger() != 0;
    p.Kind = r.ReadInteger();
    p.Size = r.ReadDouble();
    // Noted before the count is read, so that an error names the line the count stands on.
    const int line = r.LineOfNextItem();
    p.VertexCount = r.ReadInteger();
    p.Depth = r.ReadSingle();
    p.X = r.ReadDouble();
    p.Y = r.ReadDouble();
    p.Color = r.ReadLong();
    const float width = r.ReadSingle();
    if (p.VertexCount < 0)
        throw text::FileError(
            text::FileError::Kind::BadValue, files::PitShape, line, std::to_string(p.VertexCount));
    // Tested before rounding, because lround has no defined result for NaN or values beyond its
    // range.
    if (!std::isfinite(width) || std::fabs(width) > 1000.0f)
        throw text::FileError(text::FileError::Kind::BadValue, files::PitShape, line + 1);
    p.Width = static_cast<int>(std::lround(width));
    return p;
}

void ReadPitPolygon(const std::string& content, int n, Array1D<double>& xs, Array1D<double>& ys)
{
    text::FreeFormatReader r(content, files::PitPolygon);
    // Each vertex takes four numbers. Checking the count against the file's size first avoids
    // allocating arrays for a count the text cannot hold.
    if (!text::FileCanHold(static_cast<long long>(content.size()), n, 4))
        throw text::FileError::CountBeyondFile(files::PitShape, 1, n, files::PitPolygon);
    xs.Redim(n);
    ys.Redim(n);
    for (int k = 1; k <= n; ++k) {
        xs(k) = r.ReadSingle();
        ys(k) = r.ReadSingle();
        r.ReadSingle();
        r.ReadSingle();
    }
    // The repeated vertex closes the polygon: DrawPitGeometry leads its last edge to element 0.
    if (n >= 1) {
        xs(0) = xs(1);
        ys(0) = ys(1);
    }
}

std::optional<Pit> ReadPitFiles(ArealModel& m, const std::string& folder)
{
    const std::string shape = platform::ResolveFile(folder, files::PitShape);
    if (!platform::FileExists(shape))
        return std::nullopt;
    try {
        Pit p = ReadPitShape(text::ReadTextFile(shape));
        // Vertices are read into locals and the model is assigned only after both files succeed,
        // so a failed read leaves it unchanged. For other kinds or a hidden pit these stay empty
        // and replace any earlier polygon.
        Array1D<double> xs, ys;
        if (!p.Hidden && p.Kind == 2) {
            const std::string poly = platform::ResolveFile(folder, files::PitPolygon);
            if (!platform::FileExists(poly))
                throw text::FileError(text::FileError::Kind::Missing, files::PitPolygon, 0);
            ReadPitPolygon(text::ReadTextFile(poly), p.VertexCount, xs, ys);
        }
        m.XPit = p.X;
        m.YPit = p.Y;
        m.SizePit = p.Size;
        m.DepthPit = p.Depth;
        m.XPitPoly = std::move(xs);
        m.YPitPoly = std::move(ys);
        return p;
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

PitDrawing DrawPitGeometry(const Pit& pit, const ArealModel& m, bool alongY)
{
    PitDrawing d;
    if (pit.Kind == 0 || pit.Kind == 1) {
        d.Outline = true;
        d.Round = pit.Kind == 0;
        d.Size = m.SizePit;
        // Y grows upwards, so the top edge adds half the size. A pit of size 10 at (100, 50) has
        // left 95 and top 55, and extends from 95 to 105 along X.
        d.Left = m.XPit - m.SizePit / 2.0;
        d.Top = m.YPit + m.SizePit / 2.0;
        const double c = alongY ? m.YPit : m.XPit;
        d.A = c - m.SizePit / 2.0;
        d.B = c + m.SizePit / 2.0;
    } else if (pit.Kind == 2 && m.XPitPoly.Upper() >= 1) {
        d.Outline = true;
        const int n = m.XPitPoly.Upper();
        d.A = d.B = alongY ? m.YPitPoly(1) : m.XPitPoly(1);
        for (int k = 1; k <= n; ++k) {
            const int next = k < n ? k + 1 : 0;
            d.Edges.push_back({ m.XPitPoly(k), m.YPitPoly(k), m.XPitPoly(next), m.YPitPoly(next) });
            const double v = alongY ? m.YPitPoly(k) : m.XPitPoly(k);
            d.A = std::min(d.A, v);
            d.B = std::max(d.B, v);
        }
    }
    // Depth counts downwards, hence the minus sign. Without an outline A and B stay 0 and both
    // walls coincide.
    const double top = -m.HeadAboveTop;
    d.LeftWall = { d.A, top, d.A, m.DepthPit };
    d.RightWall = { d.B, top, d.B, m.DepthPit };
    d.Bottom = { d.A, m.DepthPit, d.B, m.DepthPit };
    return d;
}

double PitBottomDrawdown(const ArealModel& m)
{
    // An initial head of 30, thickness 20 and pit depth 5 give 15.
    return static_cast<double>(m.InitialHead) - m.ModelThickness + m.DepthPit;
}

} // namespace quelmora::amodel
