/*
 * Reads the layer and well texts into plain records and works out the geometry of a vertical
 * section from them. Both readers make one forward pass and find items by position, so a value
 * that is not wanted is still read. The depth functions count metres down from the model top,
 * which makes a level above it negative. No state is kept between calls.
 */
#include "app/arealmodel/profileview.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

namespace quelmora::amodel {

ProfileLayers ReadProfileLayers(std::string text, const std::string& fileName)
{
    text::FreeFormatReader in(std::move(text), fileName);
    ProfileLayers read;
    in.ReadSingle();
    in.ReadSingle();
    read.thickness = in.ReadSingle();
    read.initialHead = in.ReadSingle();
    read.background = in.ReadLong();
    for (int i = 1; i <= 5; ++i) {
        ProfileLayer layer;
        layer.thickness = in.ReadSingle();
        // The break comes before the colour is read, so a zero thickness may be the last item of
        // the text.
        if (layer.thickness == 0)
            break;
        layer.colour = in.ReadLong();
        in.ReadByte();
        read.layers.push_back(layer);
    }
    return read;
}

std::vector<ProfileWellPoint> ReadProfileWells(
    std::string text, const std::string& fileName, int skippedLines)
{
    // The size is taken before the text is moved into the reader, because a moved-from string has
    // no dependable length.
    const auto size = static_cast<long long>(text.size());
    text::FreeFormatReader in(std::move(text), fileName);
    // Asked before the count is read, so that the error below names the line the count stands on.
    const int countLine = in.LineOfNextItem();
    const std::int32_t count = skippedLines == 2 ? in.ReadInteger() : in.ReadLong();
    // Every well takes a name line and four numbers at least.
    if (count < 0 || !text::FileCanHold(size, count, 5))
        throw text::FileError(
            text::FileError::Kind::OutOfRange, fileName, countLine, std::to_string(count));
    std::vector<ProfileWellPoint> wells;
    for (std::int32_t k = 0; k < count; ++k) {
        in.ReadText();
        ProfileWellPoint well;
        well.x = in.ReadSingle();
        well.y = in.ReadSingle();
        in.ReadSingle();
        in.ReadSingle();
        for (int line = 0; line < skippedLines; ++line)
            in.ReadLine();
        wells.push_back(well);
    }
    return wells;
}

float ProfileLevelDepth(float thickness, float initialHead, float drawdown)
{
    // With thickness 50, static level 45 and drawdown 3 the level stands 42 above the base, which
    // is 8 below the top.
    return thickness - (initialHead - drawdown);
}

ProfileRange ProfileDepthRange(float thickness, float initialHead)
{
    // g is the depth of the higher of model top and static level, and a fifth of the span is added
    // above it. T = 50 and Ho = 60 give g = -10 and a top of -10 - 60 / 5 = -22; Ho = 45 gives g =
    // 0 and -10.
    const float g = initialHead > thickness ? thickness - initialHead : 0.0F;
    return { g - (thickness - g) / 5, thickness };
}

std::vector<float> ProfileBoundaries(const ProfileLayers& layers)
{
    std::vector<float> depths;
    if (layers.initialHead != layers.thickness)
        depths.push_back(0);
    float sum = 0;
    for (const ProfileLayer& layer : layers.layers) {
        sum += layer.thickness;
        depths.push_back(sum);
    }
    return depths;
}

namespace {

bool Within(float value, int index, float step)
{
    // Blocks count from 1: with step 10, block 3 spans 20 to 30, and a value of 20 is within
    // blocks 2 and 3 alike.
    return static_cast<float>(index - 1) * step <= value
        && value <= static_cast<float>(index) * step;
}

float Centre(int index, float step) { return static_cast<float>(index - 1) * step + step / 2; }

} // namespace

ProfileWellPlace LocateWellOnProfile(const std::vector<ProfileBlock>& chain, float dx, float dy,
    float x, float y, ProfileProjection projection)
{
    // The whole chain is searched for a holding block before projection is tried. In a single loop
    // an earlier block that is merely level with the well would win over a later one that holds
    // it.
    for (size_t r = 0; r < chain.size(); ++r)
        if (Within(x, chain[r].ix, dx) && Within(y, chain[r].iy, dy))
            return { static_cast<int>(r + 1), Centre(chain[r].ix, dx) - x, false };
    for (size_t r = 0; r < chain.size(); ++r) {
        if (projection == ProfileProjection::X && Within(x, chain[r].ix, dx))
            return { static_cast<int>(r + 1), Centre(chain[r].ix, dx) - x, true };
        if (projection == ProfileProjection::Y && Within(y, chain[r].iy, dy))
            return { static_cast<int>(r + 1), Centre(chain[r].iy, dy) - y, true };
    }
    return {};
}

} // namespace quelmora::amodel
