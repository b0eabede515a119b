#pragma once

// The model parameters of an areal model without Qt: the twelve values of "param.am" with the
// files the parameter dialog owns ("option.am", "z.am"), the boxes the dialog shows per scheme,
// the depth interval of the calculation point, the derived parameters of the recalculation
// window, and the conversion of "param.am" into the analytical core's aquifer parameters.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelmora {
struct Session;
}

namespace quelmora::amodel {

namespace files {
inline constexpr const char* Params = "param.am";
inline constexpr const char* Options = "option.am";
inline constexpr const char* Depth = "z.am";
} // namespace files

// The twelve values in the order of "param.am" and of the dialog's boxes.
enum ParamIndex : int {
    P_km,
    P_kz,
    P_S,
    P_Sy,
    P_km2,
    P_S2,
    P_k_aqtrd,
    P_S_aqtrd,
    P_k2_aqtrd,
    P_S2_aqtrd,
    P_B,
    P_Dop,
    ParamCount
};
using ArealModelParams = std::array<float, ParamCount>;
// "T_km" ... "T_Dop" in the order above.
const std::array<const char*, ParamCount>& ParamBoxNames();
// The values the dialog's boxes hold at design, which it keeps when "param.am" cannot be read.
const ArealModelParams& DesignParams();

// "param.am": twelve numbers read one after the other (the line layout does not matter). Throws
// text::FileError naming the file when it ends early or holds something else.
ArealModelParams ReadParamFile(const std::string& text);
// Six lines: k kz S Sy / k2 S2 / k' S' / k'' S'' / B / Dop, each value with its sign position.
std::string ParamFileText(const ArealModelParams& p);

// The solution options: line source, unconfined, river, heterogeneous; 0 or 1 each.
using OptionIndices = std::array<int, 4>;
inline constexpr OptionIndices DesignOptions { 0, 1, 0, 1 };
// "option.am" of the application folder: four numbers, each rounded to an index; an index other
// than 0 or 1 selects 0, and numbers the file lacks keep the design options.
OptionIndices ReadOptionFile(const std::string& text);
std::string OptionFileText(const OptionIndices& o);
// What a solution option sets as the scheme variant: family 0..3, item 0 or 1.
int16_t OptionVariant(int family, int item);

// "z.am": one number, the depth of the calculation point below the model top. Throws
// text::FileError when it holds none.
float ReadDepthFile(const std::string& text);
std::string DepthFileText(float z);

// ---------------------------------------------------------------------------------------------
// The parameter boxes per scheme

struct ParamRow
{
    int Box; // ParamIndex
    std::string Caption;
};
// The boxes the dialog shows for a scheme, top to bottom, captioned in the interface language;
// empty when the scheme has none. aquitardOption: 1 or 2 one aquitard, 3 two.
std::vector<ParamRow> ParamRows(
    const std::string& key, int16_t variant, int aquitardOption, bool english);
// Twips of row i (from 1): the box top, its label's top; and the frame holding n rows.
inline int RowBoxTop(int i) { return 240 + 360 * (i - 1); }
inline int RowLabelTop(int i) { return 360 + 360 * (i - 1); }
inline int ParamFrameHeight(int n) { return 360 * n + 372; }

// Which option frame of tab 1 a scheme enables: -1 none, else the family 0..3. The river and
// the heterogeneous frame stay disabled while the protection-zone panel is shown.
int OptionFrame(const std::string& key, bool zonePanelShown);

// ---------------------------------------------------------------------------------------------
// The depth interval of the calculation point

// What the depth interval reads of "layer.am": the static head and up to five layers.
struct LayerStack
{
    float Head = 0.0f;
    std::array<float, 6> Thickness {}; // 1..5
    int Count = 0; // layers before the first of thickness 0
    int AquiferLayer = 0; // the last layer of kind 1, 0 when none
};
// Reads "layer.am"; throws text::FileError when it ends before the five layers' records (a
// record of thickness 0 ends the list early).
LayerStack ReadLayerStack(const std::string& text);

// Whether the depth box is open for a scheme: the layer index and count of the model window's
// aquifer list.
bool DepthEnabled(const std::string& key, int layerIndex, int layerCount);
struct DepthRange
{
    float Top = 0.0f;
    float Bottom = 0.0f;
};
// The interval in metres below the model top. A neighbour layer that the multilayered rows need
// but the model lacks gives the aquifer layer's own interval.
DepthRange DepthInterval(
    const std::string& key, int layerIndex, const LayerStack& layers, float initialHead);
// "From 5 m" line break "to 45 m" ("От" ... "до" in Russian).
std::string DepthCaption(const DepthRange& r, bool english);

// ---------------------------------------------------------------------------------------------
// The recalculation window

enum RecalcBox : int { R_km, R_km2, R_a, R_a2, R_Ss, R_Ss2, R_B, R_B2, RecalcBoxCount };
// "T_km", "T_km2", "T_a", "T_a2", "T_Ss", "T_Ss2", "T_B", "T_B2".
const std::array<const char*, RecalcBoxCount>& RecalcBoxNames();
struct RecalcRow
{
    int Box; // RecalcBox
    std::string Caption;
};
// The rows of a scheme, top to bottom, captioned; empty when the scheme has none.
std::vector<RecalcRow> RecalcRows(const std::string& key, int16_t variant, bool english);
// Frame and window heights and the buttons' top for n rows, twips.
inline int RecalcFrameHeight(int n) { return 360 * n + 372; }
inline int RecalcWindowHeight(int n) { return RecalcFrameHeight(n) + 120 + 990; }
inline int RecalcButtonTop(int n) { return RecalcFrameHeight(n) + 120 + 105; }

struct RecalcInputs
{
    double k = 0, kz = 0, S = 0, Sy = 0, k2 = 0, S2 = 0, k1 = 0, k2a = 0; // k' and k''
    float m = 0, m2 = 0, m1 = 0, m2a = 0; // m, m2, m', m''
};
// The values of the scheme's rows through the guarded arithmetic (0 for a zero divisor or an
// oversized value); listMode 1 or 2 means one aquitard for the leaky schemes. Nothing for a
// scheme without rows, and for the isotropic Theis family with a variant other than 0 or -1.
std::vector<std::pair<int, float>> CalcParamValues(
    const std::string& key, int16_t variant, int listMode, const RecalcInputs& in);

// ---------------------------------------------------------------------------------------------
// The conversion for the analytical core

// Converts the twelve values into the AquiferParams members the current scheme reads, with the
// thicknesses of the session and the aquitard layout (1 above, 2 below, 3 both). Returns false,
// changing nothing, when a divisor is 0 or a value would not be a finite number: the point is
// then blank.
bool ConvertModelParams(const ArealModelParams& p, int aquitardLayout, Session& s);
// "param.am" of the model folder converted; false, changing nothing, when it is missing, short
// or its values cannot be converted.
bool LoadModelParams(const std::string& modelFolder, int aquitardLayout, Session& s);

} // namespace quelmora::amodel
