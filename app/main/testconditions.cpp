/*
 * Turns the four numbers of a test's conditions file into selections and works out which of them
 * the data files, the scheme and the well count leave open. ScanConditionFiles gathers the facts a
 * ConditionsChoice is built with, and they stay fixed for its life. Open comes before any click,
 * since it overwrites the selections with the stored items; after that, each change of wells or
 * rate runs Update, which settles the choices that depend on them.
 */
#include "testconditions.h"

#include "core/platform/files.h"
#include "core/testdata/testfiles.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <cmath>

namespace quelmora {

TypeItems ReadTypeItems(const std::string& testFolder)
{
    TypeItems items;
    const std::string path = platform::ResolveFile(testFolder, testfiles::TestConditions);
    if (!platform::FileExists(path))
        return items;
    double v[4] = { 0, 0, 0, 0 };
    try {
        auto r = text::FreeFormatReader::Open(path);
        for (double& value : v)
            value = r.ReadDouble();
    } catch (const text::FileError&) {
        // Values reach items only after all four reads succeed, so a failure at the fourth still
        // returns four zeros.
        return items;
    }
    // NaN compares unequal to 0, so it needs its own test to count as 0.
    const auto flag = [](double x) { return x != 0.0 && !std::isnan(x) ? 1 : 0; };
    items.Wells = flag(v[0]);
    items.Rate = flag(v[1]);
    items.Delay = flag(v[2]);
    const double t = v[3];
    // The range test comes before the cast and also turns NaN away: 3.0 gives 3, while 2.5 and 5
    // give 0.
    items.Treatment = t >= 0.0 && t <= 4.0 && t == std::floor(t) ? static_cast<int>(t) : 0;
    return items;
}

std::string TypeItemsText(const TypeItems& items)
{
    std::string out;
    for (const int v : { items.Wells, items.Rate, items.Delay, items.Treatment })
        out += " " + std::to_string(v) + " ";
    return out + "\r\n";
}

void WriteTypeItems(const std::string& testFolder, const TypeItems& items)
{
    platform::WriteFileAtomic(
        platform::ResolveFile(testFolder, testfiles::TestConditions), TypeItemsText(items));
}

ConditionFiles ScanConditionFiles(const std::string& testFolder)
{
    const auto present = [&](const char* name, bool deleteEmpty) {
        const std::string path = platform::ResolveFile(testFolder, name);
        if (!platform::FileExists(path))
            return false;
        if (platform::FileLength(path) > 0)
            return true;
        if (deleteEmpty)
            platform::RemoveFile(path);
        return false;
    };
    ConditionFiles f;
    f.PumpDrawdowns = present(testfiles::PumpDrawdowns, true);
    f.RecovDrawdowns = present(testfiles::RecovDrawdowns, true);
    f.RateTable = present(testfiles::RateTable, true);
    // An empty file here is reported absent but stays on disk, unlike the three above.
    f.RateSteps = present(testfiles::RateSteps, false);
    return f;
}

void ConditionsChoice::Open(const TypeItems& stored, int& treatment)
{
    m_items = stored;
    if (!m_files.PumpDrawdowns) {
        m_treatmentEnabled[0] = false;
        if (m_items.Treatment == 0)
            m_items.Treatment = treatment = 1;
    }
    // Follows the step above, so with both drawdown files absent a stored 0 becomes 1 and then 0
    // again, in the caller's variable too.
    if (!m_files.RecovDrawdowns && m_items.Treatment != 0)
        m_items.Treatment = treatment = 0;
    Update();
    if (m_pumpCount == 1) {
        m_multiEnabled = false;
        SelectWells(0);
    }
    if (!m_files.RateTable) {
        m_variableEnabled = false;
        SelectRate(0);
    }
}

void ConditionsChoice::SelectWells(int index)
{
    m_items.Wells = index;
    Update();
}

void ConditionsChoice::SelectRate(int index)
{
    m_items.Rate = index;
    Update();
}

void ConditionsChoice::Update()
{
    m_delayEnabled = m_items.Wells == 1 && m_items.Rate == 0;
    auto& on = m_treatmentEnabled;
    if (!m_files.RecovDrawdowns) {
        on[1] = on[2] = on[3] = on[4] = false;
        m_items.Treatment = 0;
    } else if (m_items.Rate == 1) {
        // Treatment 4 survives a variable rate: a selected 2 falls back to 0, a selected 4 stays.
        on[1] = on[2] = on[3] = false;
        if (m_items.Treatment >= 1 && m_items.Treatment <= 3)
            m_items.Treatment = 0;
    } else {
        on[1] = on[2] = on[3] = on[4] = true;
    }
    if (!m_files.PumpDrawdowns)
        on[0] = false;
    // Treatment 4 needs both drawdown files, so this comes after the branch that may just have
    // enabled it.
    if (!m_files.RecovDrawdowns || !m_files.PumpDrawdowns)
        on[4] = false;
    if (m_schemeKey != "Theis") {
        m_items.Delay = 0;
        m_delayEnabled = false;
    }
}

} // namespace quelmora
