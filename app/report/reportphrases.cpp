#include "reportphrases.h"

#include "app/plot/slugline.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <string_view>

namespace quelmora::report {

namespace {

struct PumpingKindRow
{
    std::string_view WellCount; // empty: any
    std::string_view Rate; // empty: any
    std::string_view Text;
};

// First row that matches; "Multi" with a constant rate gets the asynchronous-start words
// separately, for "Theis" alone.
constexpr PumpingKindRow PumpingKinds[] = {
    { "Multi", "Var", ". Групповая откачка с переменным расходом" },
    { "Multi", "", ". Групповая откачка" },
    { "", "Var", ". Откачка с переменным расходом" },
};

struct MethodWordsRow
{
    std::string_view Method;
    std::string_view Words;
};

constexpr MethodWordsRow MethodWords[] = {
    { "Line", "прямой линии." },
    { "HLine", "горизонтальной прямой линии." },
    { "Type", "эталонной кривой." },
    { "Bisect", "биссектрисы." },
};

} // namespace

void ReportPumpingKind(const Session& session, std::string& text)
{
    const TestData& test = session.Test;
    for (const PumpingKindRow& row : PumpingKinds) {
        if ((!row.WellCount.empty() && row.WellCount != test.WellCountKind)
            || (!row.Rate.empty() && row.Rate != test.RateKind))
            continue;
        text += row.Text;
        if (row.WellCount == "Multi" && row.Rate.empty() && session.Analysis.SchemeKey == "Theis"
            && test.RateDelay)
            text += " с асинхронным началом работы опытных скважин";
        return;
    }
}

std::string ReadProjectTitle(const Session& session)
{
    const std::string path = session.Folders.TestFolder + session.Folders.TestName + ".oat";
    try {
        return text::FreeFormatReader::Open(path).ReadText();
    } catch (const text::FileError&) {
        return {};
    }
}

uint8_t ReadSlugLineCount(const Session& session)
{
    // The one reader of the file; it gives index 0 for a missing, empty or unreadable file and
    // for an index the dialog never writes.
    return static_cast<uint8_t>(linecalc::ReadSlugLine(session.Folders.TestFolder).Index + 1);
}

std::string ReportMethodSentence(const Session& session)
{
    std::string sentence = "Для определения параметров используется способ ";
    for (const MethodWordsRow& row : MethodWords) {
        if (row.Method == session.Analysis.MethodName)
            return sentence += row.Words;
    }
    return sentence += "подбора.";
}

} // namespace quelmora::report
