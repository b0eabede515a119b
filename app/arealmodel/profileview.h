#pragma once

// The vertical profile along a block chain without Qt: the layers of "layer.am", the depth of the
// computed level, the picture's vertical range, the layer boundaries and where a well stands on
// the chain.

#include <cstdint>
#include <string>
#include <vector>

namespace quelmora::amodel {

struct ProfileLayer
{
    float thickness = 0;
    std::int32_t colour = 0;
};

struct ProfileLayers
{
    float thickness = 0; // model thickness T, m
    float initialHead = 0; // static level Ho, m above the model base
    std::int32_t background = 0;
    std::vector<ProfileLayer> layers; // at most 5, ending before the first zero thickness
};

// Reads the text of "layer.am"; a short or malformed file throws text::FileError.
ProfileLayers ReadProfileLayers(std::string text, const std::string& fileName);

// Where the wells of "well.am" (skippedLines 2: the line of transparency and colour and the line
// of radius and rate follow each well's numbers) or "obswell.am" (skippedLines 1: the colour
// line) stand: x and y of each, from the model origin's frame of the file. A short or malformed
// file throws text::FileError.
struct ProfileWellPoint
{
    float x = 0, y = 0;
};
std::vector<ProfileWellPoint> ReadProfileWells(
    std::string text, const std::string& fileName, int skippedLines);

// Depth below the model top of the computed level at a block with drawdown s: T - (Ho - s).
float ProfileLevelDepth(float thickness, float initialHead, float drawdown);

// The picture's depth range, top first: -T/5 .. T, or T - 1.2 Ho .. T when Ho stands above T.
struct ProfileRange
{
    float top = 0, bottom = 0;
};
ProfileRange ProfileDepthRange(float thickness, float initialHead);

// Depths of the layer boundaries from the model top down; the top line (0) is left out when the
// static level lies exactly at the model top.
std::vector<float> ProfileBoundaries(const ProfileLayers& layers);

struct ProfileBlock
{
    int ix = 0, iy = 0; // column and row, from 1
};

enum class ProfileProjection { None, X, Y };

struct ProfileWellPlace
{
    int row = 0; // chain row from 1; 0: not on the profile
    float offset = 0; // block centre less the well's coordinate
    bool projected = false;
};

// Where a well at (x, y), relative to the model origin, is drawn: the first chain block holding
// it (both ends of a block's span included, so a well on a border goes to the first of the two
// in chain order), else the first block level with it in x or y when projecting.
ProfileWellPlace LocateWellOnProfile(const std::vector<ProfileBlock>& chain, float dx, float dy,
    float x, float y, ProfileProjection projection);

} // namespace quelmora::amodel
