#include "hydraulic.h"

#include "app/quick/guardedarith.h"
#include "app/quick/quickformat.h"

namespace quelmora::quick {

namespace {

// The texts as the steps of one rule see them: every write is also read back by later steps.
class Linking
{
public:
    explicit Linking(const HydraulicTexts& texts)
        : m_texts(texts)
    { }

    double Value(HydraulicBox box) const { return BoxValue(m_texts[static_cast<size_t>(box)]); }
    float Thickness() const { return static_cast<float>(Value(HydraulicBox::M)); }

    void Write(HydraulicBox box, float value)
    {
        std::string text = ResultText(value);
        m_texts[static_cast<size_t>(box)] = text;
        m_writes.push_back({ box, std::move(text) });
    }

    // T = k m, then S = k m / a and Ss = S / m.
    void FromConductivity()
    {
        Write(HydraulicBox::T, ParamMul(Value(HydraulicBox::K), Thickness()));
        FromDiffusivity();
    }
    // S = k m / a, then Ss = S / m.
    void FromDiffusivity()
    {
        Write(HydraulicBox::S,
            ParamMulDiv(Value(HydraulicBox::K), Value(HydraulicBox::A), Thickness()));
        Write(HydraulicBox::Ss, ParamDiv(Value(HydraulicBox::S), Thickness()));
    }

    std::vector<HydraulicWrite> Writes() && { return std::move(m_writes); }

private:
    HydraulicTexts m_texts;
    std::vector<HydraulicWrite> m_writes;
};

} // namespace

std::vector<HydraulicWrite> InitHydraulicParams(const HydraulicTexts& texts)
{
    Linking link(texts);
    link.FromConductivity();
    return std::move(link).Writes();
}

std::vector<HydraulicWrite> SyncHydraulicParams(
    const HydraulicTexts& texts, std::string_view activeName)
{
    using enum HydraulicBox;
    Linking link(texts);
    const auto is = [&](HydraulicBox box) {
        return activeName == HydraulicBoxNames[static_cast<size_t>(box)];
    };
    if (is(M) || is(K)) {
        link.FromConductivity();
    } else if (is(A)) {
        link.FromDiffusivity();
    } else if (is(T)) {
        link.Write(K, ParamDiv(link.Value(T), link.Thickness()));
        link.FromDiffusivity();
    } else if (is(S)) {
        link.Write(A, ParamMulDiv2(link.Value(K), link.Thickness(), link.Value(S)));
        link.Write(Ss, ParamDiv(link.Value(S), link.Thickness()));
    } else if (is(Ss)) {
        // S' = m Ss with m in double precision; the rest takes m rounded to single.
        const double storativity = link.Value(M) * link.Value(Ss);
        link.Write(A, ParamMulDiv2(link.Value(K), link.Thickness(), storativity));
        link.Write(S, ParamMulDiv(link.Value(K), link.Value(A), link.Thickness()));
    }
    return std::move(link).Writes();
}

} // namespace quelmora::quick
