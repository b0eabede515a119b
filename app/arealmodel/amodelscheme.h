#pragma once

// The conceptual scheme of an areal model: the choice of scheme group, sub-scheme, boundary
// option and anisotropy turned into the scheme key and variant the analytical solutions work
// with, the variant of the two-zone scheme by the side of its dividing line, and the tables and
// rules of the creation dialog (lists, layer arrangements with their pictures, which boundary
// and anisotropy choices a scheme allows).
#include <cstdint>
#include <string>
#include <vector>

namespace quelmora {
struct AnalysisSelection;
struct SolverOptions;
} // namespace quelmora

namespace quelmora::amodel {

// Writes SchemeKey, SchemeVariant and (partially penetrating well) BoundaryPosition of the
// choice: group 0 confined, 1 unconfined, 2 leaky, 3 multilayered, 4 other schemes; boundary
// option 0 infinite .. 5 strip with a recharge and a no-flow boundary; anisotropy 1 in plan,
// 2 in profile, any other value none. A choice outside the table leaves the globals as they are.
void SetSchemeName(
    AnalysisSelection& a, int16_t group, int16_t subScheme, int16_t boundary, int16_t anisotropy);
// The model window's layer list "Cmb_lay" is enabled for the schemes of more than one aquifer
// or with an aquitard of its own: "LeakyCapasity", "LeakyUnconst", "Multilayers2".
bool LayerListEnabled(const std::string& key);
// When the window opens, the unconfined schemes (keys beginning with "Unconf"; none of them
// has a layer list) solve with the tolerances 1E-6, 1E-9, 1E-15, at most 3000 steps and 4 terms.
// Other schemes keep the options they have.
void OpeningSolverOptions(const std::string& key, SolverOptions& options);
// The entries of the layer list in the interface language: two aquifers, or with
// "Multilayers2" the aquifer and its aquitards (the second aquitard for variants 0 to 2), with
// "LeakyCapasity" the aquitard in place of the second aquifer (variant 0) or after it (1).
std::vector<std::string> LayerListItems(const std::string& key, int16_t variant, bool english);

// The two-zone scheme: variants 0/1 and 2/3 are two solutions, the even member for zone 1, the
// odd one for zone 2. side 0 is zone 1, any other value zone 2. Other variants stay.
void SetHeteroVariant(AnalysisSelection& a, int16_t side);

// One layer arrangement of a sub-scheme: its picture and layers (adjacent aquifers and aquitards
// included), the pumped layer counted from the top.
struct LayerArrangement
{
    const char* PictureKey;
    int Layers;
    int PumpedLayer;
};

inline constexpr int SchemeGroupCount = 5;
// Captions of the groups, sub-schemes and boundary options in the interface language.
std::vector<std::string> SchemeGroupNames(bool english);
std::vector<std::string> SubSchemeNames(int group, bool english);
std::vector<std::string> BoundaryOptionNames(bool english);
// Every picture key the dialog can show, each once.
std::vector<std::string> SchemePictureKeys();

// The state of the creation dialog's choice and its rules. Setting a group selects its first
// sub-scheme; every change of sub-scheme or anisotropy applies the rules: boundary options only
// for the confined and unconfined aquifers and the first leaky sub-scheme without anisotropy;
// the anisotropy boxes exclude each other; the profile box is checked for the unconfined
// aquifer and the partially penetrating well.
class SchemeChoice
{
public:
    SchemeChoice() { SelectGroup(0); }

    void SelectGroup(int group);
    void SelectSubScheme(int subScheme);
    // A click on anisotropy box k (0 plan, 1 profile) that leaves it checked or not.
    void ClickAnisotropy(int k, bool checked);
    // The layer-settings button: the next arrangement, after the last the first.
    void NextLayerSetting();
    // The boundary option the user chose; kept only while the options are available.
    void SelectBoundary(int option);

    int Group() const { return m_group; }
    int SubScheme() const { return m_sub; }
    bool Anisotropy(int k) const { return m_aniz[k != 0]; }
    bool AnisotropyEnabled(int k) const;
    bool BoundaryAvailable() const;
    int Boundary() const { return m_boundary; }

    const std::vector<LayerArrangement>& Arrangements() const { return m_arrangements; }
    int LayerSetting() const { return m_setting; } // 1 .. count
    int LayerSettingCount() const { return static_cast<int>(m_arrangements.size()); }
    const LayerArrangement& Current() const
    {
        return m_arrangements[static_cast<size_t>(m_setting - 1)];
    }
    // The caption of the layer-settings button: "Layer settings: 2 / 3".
    std::string LayerSettingCaption(bool english) const;

private:
    void ApplyRules();
    int m_group = 0;
    int m_sub = 0;
    bool m_aniz[2] { false, false };
    int m_boundary = 0;
    int m_setting = 1;
    std::vector<LayerArrangement> m_arrangements;
};

} // namespace quelmora::amodel
