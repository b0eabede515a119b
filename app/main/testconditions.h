#pragma once

// The test conditions of "type.at" (one or several pumping wells, constant or variable rate,
// delayed starts, treatment) and the choices the conditions dialog offers for a test folder.
// Plain C++; the dialog mirrors a ConditionsChoice in its option buttons.

#include <array>
#include <string>

namespace quelmora {

// The four items of "type.at".
struct TypeItems
{
    int Wells = 0; // 0 single, 1 several pumping wells
    int Rate = 0; // 0 constant, 1 variable
    int Delay = 0; // 0 no delay, 1 delayed starts
    int Treatment = 0; // 0..4
    bool operator==(const TypeItems&) const = default;
};

// Reads "type.at" of a test folder for the dialog: items 1 to 3 read as 0 or 1 (any value but
// 0 is 1), a treatment outside 0..4 as 0; a missing or unreadable file gives all 0.
TypeItems ReadTypeItems(const std::string& testFolder);
// " 0  0  0  3 " and CR LF.
std::string TypeItemsText(const TypeItems& items);
// Rewrites "type.at" whole; throws text::FileError when it cannot be written.
void WriteTypeItems(const std::string& testFolder, const TypeItems& items);

// The data files that decide the choices. A missing or empty file counts as absent.
struct ConditionFiles
{
    bool PumpDrawdowns = false; // "dd_p.at"
    bool RecovDrawdowns = false; // "dd_r.at"
    bool RateTable = false; // "dq.at"
    bool RateSteps = false; // "dqstep.at"
};
// Looks at the test folder; an empty "dd_p.at", "dd_r.at" or "dq.at" is deleted.
ConditionFiles ScanConditionFiles(const std::string& testFolder);

// The dialog's option buttons: what is selected and what is enabled.
class ConditionsChoice
{
public:
    ConditionsChoice(ConditionFiles files, std::string schemeKey, int pumpCount)
        : m_files(files)
        , m_schemeKey(std::move(schemeKey))
        , m_pumpCount(pumpCount)
    { }

    // The opening: selections from the stored items, then what the data files force. The
    // forced treatment also becomes `treatment`, the test's current treatment.
    void Open(const TypeItems& stored, int& treatment);
    void SelectWells(int index);
    void SelectRate(int index);
    void SelectDelay(int index) { m_items.Delay = index; }
    void SelectTreatment(int index) { m_items.Treatment = index; }

    // The selections as "type.at" items; the treatment is the one last clicked or forced.
    const TypeItems& Items() const { return m_items; }
    bool MultiEnabled() const { return m_multiEnabled; }
    bool VariableEnabled() const { return m_variableEnabled; }
    bool DelayEnabled() const { return m_delayEnabled; }
    bool TreatmentEnabled(int index) const
    {
        return m_treatmentEnabled[static_cast<size_t>(index)];
    }
    // Variable rate without rate steps: OK warns after the plot is rebuilt.
    bool WarnMissingSteps() const { return m_items.Rate == 1 && !m_files.RateSteps; }

private:
    void Update();

    ConditionFiles m_files;
    std::string m_schemeKey;
    int m_pumpCount;
    TypeItems m_items;
    bool m_multiEnabled = true;
    bool m_variableEnabled = true;
    bool m_delayEnabled = true;
    std::array<bool, 5> m_treatmentEnabled { true, true, true, true, true };
};

} // namespace quelmora
