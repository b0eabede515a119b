/*
 * Turns one layer of block values into a list of faces, points and lines in picture units, ordered
 * so that later primitives cover earlier ones. CubeScene drives a SceneBuilder, which projects box
 * coordinates through Projection and appends to one list. Heights come from the levels in the
 * options, which CubeHeightLevels derives from the value range. The builder's pen width is shared
 * state that goes into each primitive as it is added. The remaining functions work out picture
 * size, box sizes, option text and the start of an animation.
 */
#include "app/arealmodel/cubescene.h"

#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

// The product is formed in double and rounded to float at the end, so the cosine of 90 degrees
// comes out close to 0 but not exactly 0.
float CubeRadians(float degrees) { return static_cast<float>(degrees * 3.14159265358979 / 180); }

namespace {

// The projection with its sines and cosines worked out once for a whole scene.
struct Projection
{
    explicit Projection(const CubeBox& box)
        : x(box.x)
        , sa(std::sin(static_cast<double>(box.alpha)))
        , ca(std::cos(static_cast<double>(box.alpha)))
        , sb(std::sin(static_cast<double>(box.beta)))
        , cb(std::cos(static_cast<double>(box.beta)))
    { }
    CubePoint operator()(double u, double w, double z) const
    {
        // A larger u moves a point right and down, a larger w right and up, and z goes straight
        // up. The point u = x, w = 0, z = 0 therefore has py = 0.
        return { u * cb + w * ca, (x - u) * sb + w * sa + z };
    }
    double x, sa, ca, sb, cb;
};

} // namespace

CubePoint CubeProject(const CubeBox& box, double u, double w, double z)
{
    return Projection(box)(u, w, z);
}

CubePoint CubePictureSize(const CubeBox& box)
{
    // For angles from 0 to 90 degrees the corner (x, y) lies farthest right and the corner (0, y,
    // z) highest. A box of 100, 70, 50 with both angles at 30 degrees is about 147.2 wide and 50 +
    // 35 + 50 = 135 high.
    const CubePoint corner = CubeProject(box, box.x, box.y, 0);
    const double height = CubeProject(box, 0, box.y, box.z).py;
    return { std::max(corner.px, CubeMinimumWidth), height };
}

CubeLevels CubeHeightLevels(float vmin, float vmax)
{
    // The sum of the magnitudes is at least vmax - vmin, so no value in the range rises above the
    // box. With vmin = 10, vmax = 30 and a box height of 100, top is 40 and the scale 2.5: the
    // value 10 stands at 50 and 30 at 0.
    const float top = std::abs(vmax) + std::abs(vmin);
    if (top == 0)
        return { vmax, 1, 0 };
    return { vmax, 0, top };
}

namespace {

constexpr std::int32_t Black = 0;

class SceneBuilder
{
public:
    // Options and layer are kept by reference and must outlive the builder. The scale needs base +
    // top other than 0, which holds for levels from CubeHeightLevels. A layer without columns or
    // rows counts as 1 here so that the block sizes can be divided out.
    SceneBuilder(const CubeOptions& options, const CubeLayer& layer)
        : m_o(options)
        , m_layer(layer)
        , m_project(options.box)
        , m_scale(options.box.z / (options.levels.base + options.levels.top))
        , m_ax(static_cast<double>(options.box.x) / std::max(layer.nx, 1))
        , m_ay(static_cast<double>(options.box.y) / std::max(layer.ny, 1))
    { }

    void Line(double u1, double w1, double z1, double u2, double w2, double z2,
        std::int32_t colour = Black)
    {
        m_out.push_back({ CubePrimitiveKind::Line, { m_project(u1, w1, z1), m_project(u2, w2, z2) },
            colour, colour, m_width });
    }

    // These edges go in before the blocks, which may paint over them; FrontFrame adds the
    // remaining four edges afterwards.
    void BackFrame()
    {
        const double x = m_o.box.x, y = m_o.box.y, z = m_o.box.z;
        m_width = m_o.box.beta == 0 ? 2 : 1;
        Line(0, 0, 0, x, 0, 0);
        m_width = 1;
        Line(x, 0, 0, x, y, 0);
        Line(x, y, 0, 0, y, 0);
        Line(0, y, 0, 0, 0, 0);
        Line(0, 0, z, 0, y, z);
        Line(0, y, z, x, y, z);
        Line(0, 0, 0, 0, 0, z);
        Line(0, y, 0, 0, y, z);
    }

    void FrontFrame()
    {
        const double x = m_o.box.x, y = m_o.box.y, z = m_o.box.z;
        Line(0, 0, z, x, 0, z);
        Line(x, 0, z, x, y, z);
        Line(x, 0, 0, x, 0, z);
        m_width = 2;
        Line(x, y, 0, x, y, z);
        m_width = 1;
    }

    // Heights are measured down from the reference value, so a larger value stands lower.
    double Height(float v) const
    {
        return m_scale * (static_cast<double>(m_o.levels.reference) - v);
    }

    void Face(std::vector<CubePoint> points, std::int32_t colour)
    {
        const std::int32_t fill = m_o.colour ? colour : CubeGrey;
        // With the grid off the outline takes the fill colour, so the block edges do not show.
        m_out.push_back(
            { CubePrimitiveKind::Face, std::move(points), fill, m_o.grid ? Black : fill, m_width });
    }

    void Block(int ix, int iy)
    {
        if (ix < 1 || ix > m_layer.nx || iy < 1 || iy > m_layer.ny)
            return;
        // Blocks count from 1 and records from 0: with nx = 10, column 3 of row 2 is record 10 + 2
        // = 12.
        const size_t record = static_cast<size_t>(iy - 1) * static_cast<size_t>(m_layer.nx)
            + static_cast<size_t>(ix - 1);
        if (record >= m_layer.values.size())
            return;
        const float v = m_layer.values[record];
        const std::int32_t c = record < m_layer.colours.size() ? m_layer.colours[record] : 0;
        // A value of exactly 1E-30 marks a block that is drawn only when the inactive option is
        // set.
        if ((v == 1E-30F && !m_o.inactive) || v < m_o.from || v > m_o.to)
            return;
        const auto corner
            = [&](int i, int j, double z) { return m_project(i * m_ax, j * m_ay, z); };
        const double top = Height(v);
        const CubePoint p00 = corner(ix - 1, iy - 1, top), p10 = corner(ix, iy - 1, top);
        const CubePoint p11 = corner(ix, iy, top), p01 = corner(ix - 1, iy, top);
        const double base = m_scale * static_cast<double>(m_o.levels.base);
        switch (m_o.style) {
        case CubeStyle::Surface:
            Face({ p00, p10, p11, p01 }, c);
            break;
        case CubeStyle::Barchart: {
            Face({ p00, p10, p11, p01 }, c);
            const CubePoint q00 = corner(ix - 1, iy - 1, base), q10 = corner(ix, iy - 1, base);
            const CubePoint q11 = corner(ix, iy, base);
            // Just the sides at the lower row edge and the higher column edge are added, the two
            // that face the viewer.
            Face({ q00, q10, p10, p00 }, c);
            Face({ q10, q11, p11, p10 }, c);
            break;
        }
        case CubeStyle::Lines:
        case CubeStyle::Points: {
            m_width = m_o.lineWidth;
            // The same offsets serve the high and the low mark. As px does not depend on z, the
            // line between them is vertical.
            const auto mark = [](CubePoint a00, CubePoint a10, CubePoint a11) {
                return CubePoint { a00.px + (a10.px - a00.px) / 2, a00.py + (a11.py - a10.py) / 2 };
            };
            const CubePoint high = mark(p00, p10, p11);
            m_out.push_back({ CubePrimitiveKind::Point, { high }, c, c, m_width });
            if (m_o.style == CubeStyle::Lines) {
                const CubePoint low = mark(
                    corner(ix - 1, iy - 1, base), corner(ix, iy - 1, base), corner(ix, iy, base));
                m_out.push_back({ CubePrimitiveKind::Line, { high, low }, c, c, m_width });
            }
            break;
        }
        }
    }

    void Wells(int ix, const std::vector<CubeWell>& wells, const CubeGrid& g)
    {
        bool drawn = false;
        for (const CubeWell& well : wells) {
            const float ox = well.x - g.x0, oy = well.y - g.y0;
            // Both column limits are included, so a well on the edge between two columns is added
            // with each of them: with dx = 10, an offset of 20 belongs to columns 2 and 3.
            if (!(static_cast<float>(ix - 1) * g.dx <= ox && ox <= static_cast<float>(ix) * g.dx
                    && static_cast<float>(m_o.r1 - 1) * g.dy <= oy
                    && oy <= static_cast<float>(m_o.r2) * g.dy))
                continue;
            drawn = true;
            m_width = well.pumping ? 5 : 3;
            const double u = static_cast<double>(ox) * m_o.box.x / g.xx;
            const double w = static_cast<double>(oy) * m_o.box.y / g.yy;
            const double top = m_scale * static_cast<double>(m_o.levels.top);
            m_out.push_back(
                { CubePrimitiveKind::Point, { m_project(u, w, top) }, Black, Black, m_width });
            // Gives the 1-based block of an offset: 25 of 200 m with 20 blocks is 2.5, rounded up
            // to 3. The clamp brings offset 0 to block 1.
            const auto block = [](float offset, int count, float length) {
                const int k
                    = static_cast<int>(std::ceil(static_cast<double>(offset) * count / length));
                return std::clamp(k, 1, std::max(count, 1));
            };
            const int col = block(ox, m_layer.nx, g.xx), row = block(oy, m_layer.ny, g.yy);
            const size_t record = static_cast<size_t>(row - 1) * static_cast<size_t>(m_layer.nx)
                + static_cast<size_t>(col - 1);
            // Without a value for the block the reference is used, and the well line runs down to
            // height 0.
            const float v
                = record < m_layer.values.size() ? m_layer.values[record] : m_o.levels.reference;
            Line(u, w, top, u, w, Height(v));
        }
        if (drawn)
            m_width = 1;
    }

    // Moves the list out, so it must be the last call on the builder.
    std::vector<CubePrimitive> Take() { return std::move(m_out); }

private:
    const CubeOptions& m_o;
    const CubeLayer& m_layer;
    Projection m_project;
    double m_scale;
    double m_ax, m_ay;
    int m_width = 1;
    std::vector<CubePrimitive> m_out;
};

} // namespace

std::vector<CubePrimitive> CubeScene(const CubeOptions& options, const CubeLayer& layer,
    const std::vector<CubeWell>& wells, const CubeGrid& grid)
{
    SceneBuilder scene(options, layer);
    if (options.frame)
        scene.BackFrame();
    // Higher columns and lower rows are nearer to the viewer, so this order lets near blocks cover
    // far ones. Wells follow their own column, and later columns can still cover them.
    for (int ix = options.c1; ix <= options.c2; ++ix) {
        for (int iy = options.r2; iy >= options.r1; --iy)
            scene.Block(ix, iy);
        if (!wells.empty())
            scene.Wells(ix, wells, grid);
    }
    if (options.frame)
        scene.FrontFrame();
    return scene.Take();
}

CubeBoxSizes CubeDefaultBox(double length, double width)
{
    // Only which side is longer counts, not the ratio: 1000 by 900 and 1000 by 10 both give 100 by
    // 70.
    if (length > width)
        return { 100, 70 };
    if (length < width)
        return { 70, 100 };
    return { 100, 100 };
}

std::string CubeWholeInRange(std::string_view text, int low, int high)
{
    const double typed = text::TypedNumber(text);
    const double whole = std::isnan(typed) ? 0.0 : std::trunc(typed);
    // Clamping in double before the cast keeps a huge number from overflowing int. For 1 to 100,
    // "45.9" gives 45, "250" gives 100 and text without a number gives 1.
    return std::to_string(
        static_cast<int>(std::clamp(whole, static_cast<double>(low), static_cast<double>(high))));
}

int CubeAnimationStart(int slider, int timeCount) { return slider >= timeCount ? 0 : slider; }

} // namespace quelmora::amodel
