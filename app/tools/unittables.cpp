/*
 * Converts a value from one measurement unit to the others of its quantity and returns the texts
 * for the converter's boxes. Caption arrays and factor rows are separate lists joined only by
 * position, so row i of one must describe row i of the other. Proportional quantities go from
 * UnitFactors to ConvertUnitRowTexts; the degree-API density row adds a reciprocal formula on top
 * of that path, and temperature uses its own formulas without factors. Nothing is kept between
 * calls: the captions and constants are fixed, and each conversion builds its factors again.
 */
#include "unittables.h"

#include "app/dialogs/clamps.h"
#include "core/text/numbertext.h"

#include <array>
#include <cmath>

namespace quelmora::tools {

namespace {

// Sizes in SI units, from which the factor rows derive their compound units. A change here moves
// every row built on the constant: Foot, for example, enters conductivity, transmissivity,
// permeability, rate, density, both viscosities, length, area and volume.
constexpr double Inch = 0.0254; // m
constexpr double Foot = 0.3048; // m
// 0.0254 cubed times 231 gives about 0.00378541 m3.
constexpr double Gallon = Inch * Inch * Inch * 231; // US gallon of 231 cubic inches, m3
constexpr double Pound = 0.45359237; // kg
constexpr double Ounce = 0.028349523125; // kg
constexpr double Slug = 14.5939; // kg
constexpr double PoundForce = 4.4482216152605; // N

// Ordered as blocks of day, hour, minute and second for each length unit, because UnitFactors
// fills the factors in such blocks of four. The meinzer stands alone at index 16.
constexpr UnitCaption Conductivity[] = {
    { "m / day", "м / сут" },
    { "m / hour", "м / час" },
    { "m / min", "м / мин" },
    { "m / s", "м / сек" },
    { "cm / day", "см / сут" },
    { "cm / hour", "см / час" },
    { "cm / min", "см / мин" },
    { "cm / s", "см / сек" },
    { "mm / day", "мм / сут" },
    { "mm / hour", "мм / час" },
    { "mm / min", "мм / мин" },
    { "mm / s", "мм / сек" },
    { "foot / day", "фут / сут" },
    { "foot / hour", "фут / час" },
    { "foot / min", "фут / мин" },
    { "foot / s", "фут / сек" },
    { "meinzer  (gallon / day / sq. foot)", "мейнцер  (галлон / сут / кв. фут)" },
};

constexpr UnitCaption Transmissivity[] = {
    { "sq. m / day", "кв. м / сут" },
    { "sq. m / hour", "кв. м / час" },
    { "sq. m / min", "кв. м / мин" },
    { "sq. m / s", "кв. м / сек" },
    { "sq. cm / day", "кв. см / сут" },
    { "sq. cm / hour", "кв. см / час" },
    { "sq. cm / min", "кв. см / мин" },
    { "sq. cm / s", "кв. см / сек" },
    { "sq. foot / day", "кв. фут / сут" },
    { "sq. foot / hour", "кв. фут / час" },
    { "sq. foot / min", "кв. фут / мин" },
    { "sq. foot / s", "кв. фут / сек" },
    { "gallon / day / foot", "галлон / сут / фут" },
};

constexpr UnitCaption Permeability[] = {
    { "sq. m", "кв. м" },
    { "sq. cm", "кв. см" },
    { "sq. micrometer", "кв. мкм" },
    { "sq. foot", "кв. фут" },
    { "darcy", "дарси" },
    { "millidarcy", "миллидарси" },
};

// Seven blocks of four times, then the single acre-foot row at index 28. The kg rows, 8 to 11, are
// the ones whose factors depend on the density.
constexpr UnitCaption Rate[] = {
    { "cubic m / day", "куб. м / сут" },
    { "cubic m / hour", "куб. м / час" },
    { "cubic m / min", "куб. м / мин" },
    { "cubic m / s", "куб. м / сек" },
    { "l / day", "л / сут" },
    { "l / hour", "л / час" },
    { "l / min", "л / мин" },
    { "l / s", "л / сек" },
    { "kg / day", "кг / сут" },
    { "kg / hour", "кг / час" },
    { "kg / min", "кг / мин" },
    { "kg / s", "кг / сек" },
    { "barrel / day", "баррель / сут" },
    { "barrel / hour", "баррель / час" },
    { "barrel / min", "баррель / мин" },
    { "barrel / s", "баррель / сек" },
    { "cubic foot / day", "куб. фут / сут" },
    { "cubic foot / hour", "куб. фут / час" },
    { "cubic foot / min", "куб. фут / мин" },
    { "cubic foot / s", "куб. фут / сек" },
    { "gallon / day", "галлон / сут" },
    { "gallon / hour", "галлон / час" },
    { "gallon / min", "галлон / мин" },
    { "gallon / s", "галлон / сек" },
    { "barrel (oil) / day", "баррель(н) / сут" },
    { "barrel (oil) / hour", "баррель(н) / час" },
    { "barrel (oil) / min", "баррель(н) / мин" },
    { "barrel (oil) / s", "баррель(н) / сек" },
    { "acre-foot / day", "акр-фут / сут" },
};

constexpr UnitCaption Pressure[] = {
    { "Pa (N / sq. m)", "Па (Н / кв. м)" },
    { "atm (atmosphere)", "атм (физическая атмосфера)" },
    { "bar (гектопьеза)", "бар (гектопьеза)" },
    { "pieze", "пьеза" },
    { "dyne / sq. cm  (microbar)", "дин / кв. см  (микробар)" },
    { "psi  (pound-force / sq. inch)", "пси  (фунт-сила / кв. дюйм)" },
    { "kgf / sq. m  (mm of water)", "кгс / кв. м  (мм вод. ст.)" },
    { "kgf / sq. cm  (technical atmosphere (at), kpond / sq. cm)",
        "кгс / кв. см  (техн. атмосфера (ат), килопонд / кв. см)" },
    { "mm of mercury  (torr)", "мм рт. ст.  (торр)" },
    { "cm of mercury", "см рт. ст." },
    { "inch of mercury", "дюйм рт. ст." },
    { "foot of water", "фут вод. ст." },
    { "inch of water", "дюйм вод. ст." },
    { "sthene / sq. m", "cтен / кв. м" },
    { "m of water", "м вод. ст." },
    { "cm of water", "см вод. ст." },
};

// The degree API row must stay at index 12, since DensityTexts addresses it through ApiIndex, and
// g / cubic cm at index 1, which it reads as the specific gravity.
constexpr UnitCaption Density[] = {
    { "kg / cubic m", "кг / куб. м" },
    { "g / cubic cm", "г / куб. см" },
    { "g / cubic inch", "г / куб. дюйм" },
    { "g / cubic foot", "г / куб. фут" },
    { "pound / cubic cm", "фунт / куб. см" },
    { "pound / cubic inch", "фунт / куб. дюйм" },
    { "pound / cubic foot", "фунт / куб. фут" },
    { "pound / gallon", "фунт / галлон" },
    { "pound / barrel", "фунт / баррель" },
    { "ounce / cubic cm", "унция / куб. см" },
    { "ounce / cubic inch", "унция / куб. дюйм" },
    { "ounce / cubic foot", "унция / куб. фут" },
    { "degree API", "градус API" },
    { "slug / cubic foot", "слаг / куб. фут" },
};

constexpr UnitCaption DynamicViscosity[] = {
    { "centipoise", "сантипуаз" },
    { "poise", "пуаз" },
    { "Pa-s  (N-s / sq. m)", "Па-сек  (Н-сек / кв. м)" },
    { "dyne-s / sq. cm", "дин-сек / кв. см" },
    { "kg / m-s", "кг / м-сек" },
    { "g / cm-s", "г / см-сек" },
    { "kgf-s / sq. m", "кг-сила-сек / кв. м" },
    { "pound / foot-s", "фунт / фут-сек" },
    { "pound / foot-hour", "фунт / фут-час" },
    { "pound-force-s / sq. foot", "фунт-сила-сек / кв. фут" },
    { "poundal-s / sq. foot", "паундаль-сек / кв. фут" },
    { "slug / foot-s", "слаг / фут-сек" },
};

constexpr UnitCaption KinematicViscosity[] = {
    { "centistoke", "сантистокс" },
    { "stokes", "стокс" },
    { "sq. m / s", "кв. м / сек" },
    { "sq. cm / s", "кв. см / сек" },
    { "sq. mm / s", "кв. мм / сек" },
    { "sq. m / hour", "кв. м / час" },
    { "sq. cm / hour", "кв. см / час" },
    { "sq. foot / s", "кв. фут / сек" },
    { "sq. foot / hour", "кв. фут / час" },
};

// The position is the scale number that TemperatureTexts takes as its source and uses for its
// results, so reordering these rows means reordering every case there.
constexpr UnitCaption Temperature[] = {
    { "Celsius  (°C)", "Цельсий  (°C)" },
    { "Kelvin  (K)", "Кельвин  (K)" },
    { "Fahrenheit  (°F)", "Фаренгейт  (°F)" },
    { "Reaumur  (°R)", "Реомюр  (°R)" },
    { "Rankine  (°Ra)", "Ранкин  (°Ra)" },
};

constexpr UnitCaption Time[] = {
    { "day", "сутки" },
    { "hour", "час" },
    { "minune", "минута" },
    { "second", "секунда" },
    { "year (365 days)", "год (365 сут)" },
    { "year (365.24 days)", "год (365.24 сут)" },
};

constexpr UnitCaption Length[] = {
    { "m", "м" },
    { "mm", "мм" },
    { "cm", "см" },
    { "dm", "дм" },
    { "km", "км" },
    { "inch", "дюйм" },
    { "foot", "фут" },
    { "yard", "ярд" },
    { "statute / British mile", "миля" },
    { "nautical mile", "морская миля" },
};

constexpr UnitCaption Area[] = {
    { "sq. m", "кв. м" },
    { "sq. mm", "кв. мм" },
    { "sq. cm", "кв. см" },
    { "sq. dm", "кв. дм" },
    { "sq. km", "кв. км" },
    { "sq. inch", "кв. дюйм" },
    { "sq. foot", "кв. фут" },
    { "sq. yard", "кв. ярд" },
    { "sq. mile", "кв. миля" },
    { "acre", "акр" },
    { "hectare", "га" },
    { "are", "ар (сотка)" },
};

// The two barrels differ in size: the one at index 9 is 31.5 gallons, the oil barrel at index 13
// is 42.
constexpr UnitCaption Volume[] = {
    { "cubic m", "куб. м" },
    { "cubic cm", "куб. см" },
    { "cubic dm", "куб. дм" },
    { "liter", "литр" },
    { "decaliter", "декалитр" },
    { "cubic inch", "куб. дюйм" },
    { "cubic foot", "куб. фут" },
    { "cubic yard", "куб. ярд" },
    { "gallon (USA)", "галлон (США)" },
    { "barrel (USA)", "баррель (США)" },
    { "quart", "кварта" },
    { "pint", "пинта" },
    { "ounce", "унция" },
    { "barrel (oil)", "баррель нефтяной" },
    { "acre-foot", "акр-фут" },
};

constexpr UnitCaption Mass[] = {
    { "kg", "кг" },
    { "g", "г" },
    { "mg", "мг" },
    { "tonne", "тонна" },
    { "centner", "центнер" },
    { "pound", "фунт" },
    { "ounce", "унция" },
    { "slug", "слаг" },
};

// Per day, hour, minute and second of a unit given per day.
void PerTime(std::vector<double>& f, double perDay)
{
    // A shorter time unit makes a larger rate: 1 m / hour is 24 m / day, so the hour factor is 24,
    // not 1 / 24. Callers pass an empty vector and then read these four entries back by index 0 to
    // 3.
    f.push_back(perDay);
    f.push_back(perDay * 24);
    f.push_back(perDay * 1440);
    f.push_back(perDay * 86400);
}

// Builds the 29 factors in the order of the Rate captions, in m3/day. The density is a divisor, so
// it must not be zero.
std::vector<double> RateFactors(double density)
{
    std::vector<double> f { 1, 24, 1440, 86400 };
    for (int i = 0; i < 4; ++i)
        f.push_back(f[static_cast<size_t>(i)] / 1000);
    // A mass rate becomes a volume rate through the density: at 1000 kg/m3, 1 kg / day is 0.001
    // m3/day.
    for (int i = 0; i < 4; ++i)
        f.push_back(f[static_cast<size_t>(i)] / density);
    const double base[] = { 1, 24, 1440, 86400 };
    for (double b : base)
        f.push_back(Gallon * 31.5 * b);
    for (double b : base)
        f.push_back(Foot * Foot * Foot * b);
    for (double b : base)
        f.push_back(Gallon * b);
    for (double b : base)
        f.push_back(Gallon * 42 * b);
    // An acre is 43560 square feet, so one acre-foot is that many cubic feet, about 1233.48 m3.
    f.push_back(Foot * Foot * Foot * 43560);
    return f;
}

// Single writes calculated results in the short form; Double writes the entered value and the
// intermediate texts that are read back as numbers.
std::string Single(double v) { return ShortText(v); }
std::string Double(double v) { return text::GeneralNumberText(v); }

} // namespace

// The returned span refers to an array with static storage, so it stays valid for the whole run
// and the caller frees nothing.
std::span<const UnitCaption> UnitCaptions(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Conductivity:
        return Conductivity;
    case Quantity::Transmissivity:
        return Transmissivity;
    case Quantity::Permeability:
        return Permeability;
    case Quantity::Rate:
        return Rate;
    case Quantity::Pressure:
        return Pressure;
    case Quantity::Density:
        return Density;
    case Quantity::DynamicViscosity:
        return DynamicViscosity;
    case Quantity::KinematicViscosity:
        return KinematicViscosity;
    case Quantity::Time:
        return Time;
    case Quantity::Length:
        return Length;
    case Quantity::Area:
        return Area;
    case Quantity::Volume:
        return Volume;
    case Quantity::Mass:
        return Mass;
    }
    // Reached only by a value outside the enumeration. With no default in the switch, a compiler
    // can warn when a new quantity lacks its case.
    return {};
}

std::span<const UnitCaption> TemperatureCaptions() { return Temperature; }

// Each case must list as many factors as its caption array has rows, in the same order. Several
// entries are derived from earlier ones by index, so inserting a row means checking the indices
// used after it.
std::vector<double> UnitFactors(Quantity quantity, double density)
{
    switch (quantity) {
    case Quantity::Conductivity: {
        std::vector<double> f;
        PerTime(f, 1);
        // The cm, mm and foot blocks all rescale the first four entries, so the metre block has to
        // be filled first. Each product is computed before push_back runs, so growth of the vector
        // does not disturb the entry being read.
        for (int i = 0; i < 4; ++i)
            f.push_back(f[static_cast<size_t>(i)] / 100);
        for (int i = 0; i < 4; ++i)
            f.push_back(f[static_cast<size_t>(i)] / 1000);
        for (int i = 0; i < 4; ++i)
            f.push_back(f[static_cast<size_t>(i)] * Foot);
        // Gallons per day through one square foot: 0.00378541 / 0.09290304 is about 0.0407458
        // m/day.
        f.push_back(Gallon / (Foot * Foot));
        return f;
    }
    case Quantity::Transmissivity: {
        std::vector<double> f;
        PerTime(f, 1);
        // Areas scale by the square of the length ratio, hence 100 twice here and Foot twice
        // below.
        for (int i = 0; i < 4; ++i)
            f.push_back(f[static_cast<size_t>(i)] / (100.0 * 100.0));
        for (int i = 0; i < 4; ++i)
            f.push_back(Foot * Foot * f[static_cast<size_t>(i)]);
        f.push_back(Gallon / Foot);
        return f;
    }
    case Quantity::Permeability: {
        // In m2, about 9.86923E-13; 1013250 is ten times the 101325 Pa of one atmosphere.
        const double darcy = 0.01 * 0.01 * 0.01 / 1013250;
        return { 1, 0.01 * 0.01, 0.000001 * 0.000001, Foot * Foot, darcy, darcy * 0.001 };
    }
    case Quantity::Rate:
        return RateFactors(density);
    case Quantity::Pressure: {
        const double footOfWater = 2989.06692;
        // The mercury rows split one atmosphere into 760 mm: the cm row is ten times the mm row
        // and the inch row 25.4 times. The psi row divides a force by an area: 4.44822 N over
        // 0.00064516 m2 is about 6894.76 Pa.
        return { 1, 101325, 100000, 1000, 0.1, PoundForce / (Inch * Inch), 9.80665, 98066.5,
            101325.0 / 760, 1013250.0 / 760, 2573654.9999999995 / 760, footOfWater,
            footOfWater / 12, 1000, 98066.5 * 0.1, 98066.5 * 0.1 / 100 };
    }
    case Quantity::Density: {
        const double cm3 = 0.01 * 0.01 * 0.01;
        const double in3 = Inch * Inch * Inch;
        const double ft3 = Foot * Foot * Foot;
        // The entry at ApiIndex equals 1 and only holds the position, keeping the slug row at
        // index 13. Degrees API are not proportional to density, so DensityTexts calculates that
        // box itself.
        return { 1, 0.001 / cm3, 0.001 / in3, 0.001 / ft3, Pound / cm3, Pound / in3, Pound / ft3,
            Pound / Gallon, Pound / (Gallon * 42), Ounce / cm3, Ounce / in3, Ounce / ft3,
            141.5 / 141.5, Slug / ft3 };
    }
    case Quantity::DynamicViscosity: {
        // The base is the centipoise, so f[2], one Pa-s, is 1000 and turns the force-based units
        // below into centipoise; f[4], one kg / m-s, does the same for the mass-based ones.
        std::vector<double> f { 1, 100, 1000, 100, 1000, 100 };
        f.push_back(f[2] * 9.80665);
        f.push_back(f[4] * Pound / Foot);
        // Per hour instead of per second: f[7], the pound / foot-s factor, over 3600 seconds.
        f.push_back(f[7] / 3600);
        f.push_back(PoundForce * f[2] / (Foot * Foot));
        f.push_back(f[2] * 0.138254954376 / (Foot * Foot));
        f.push_back(f[4] * Slug / Foot);
        return f;
    }
    case Quantity::KinematicViscosity: {
        // The base is the centistoke, which equals one sq. mm / s, so the first and fifth factors
        // are both 1. The hour and foot rows below reuse f[2] for sq. m / s, f[3] for sq. cm / s
        // and f[7] for sq. foot / s.
        std::vector<double> f { 1, 100, 1000000, 100, 1 };
        f.push_back(f[2] / 3600);
        f.push_back(f[3] / 3600);
        f.push_back(Foot * Foot * f[2]);
        f.push_back(f[7] / 3600);
        return f;
    }
    case Quantity::Time:
        return { 1, 1.0 / 24, 1.0 / 1440, 1.0 / 86400, 365, 365.2425 };
    case Quantity::Length:
        return { 1, 0.001, 0.01, 0.1, 1000, Inch, Foot, 0.9144, 1609.344, 1852 };
    case Quantity::Area:
        return { 1, std::pow(0.001, 2), std::pow(0.01, 2), std::pow(0.1, 2), std::pow(1000, 2),
            std::pow(Inch, 2), std::pow(Foot, 2), std::pow(0.9144, 2), std::pow(1609.344, 2),
            std::pow(Foot, 2) * 43560, std::pow(100, 2), std::pow(10, 2) };
    case Quantity::Volume: {
        // A pint is an eighth of the 231 cubic inches of a gallon, 28.875. The quart, gallon, both
        // barrels and the ounce, a sixteenth of a pint, all follow from it.
        const double pint = std::pow(Inch, 3) * 28.875;
        const double quart = pint + pint;
        const double gallon = quart * 4;
        return { 1, std::pow(0.01, 3), std::pow(0.1, 3), 0.001, 0.01, std::pow(Inch, 3),
            std::pow(Foot, 3), std::pow(Foot * 3, 3), gallon, gallon * 31.5, quart, pint,
            pint * 0.0625, gallon * 42, std::pow(Foot, 3) * 43560 };
    }
    case Quantity::Mass:
        return { 1, 0.001, 0.000001, 1000, 1000.0 / 10, Pound, Ounce, Slug };
    }
    return {};
}

std::vector<std::string> ConvertUnitTexts(
    Quantity quantity, double value, int source, double density)
{
    // The density passes through for every quantity, but UnitFactors uses it for Rate alone.
    return ConvertUnitRowTexts(UnitFactors(quantity, density), value, source);
}

// Runs the ordinary row conversion first, then corrects what the API scale needs, in a direction
// that depends on whether API is the source.
std::vector<std::string> DensityTexts(double value, int source)
{
    const std::vector<double> f = UnitFactors(Quantity::Density);
    std::vector<std::string> texts = ConvertUnitRowTexts(f, value, source);
    // Indices 1 and ApiIndex are read below, so an empty result has to leave here.
    if (texts.empty())
        return texts;
    if (source != ApiIndex) {
        // The specific gravity is taken back from the text of the g/cm3 box, so the API value
        // agrees with what that box shows. For 1000 kg/m3 the box gives 1, and 141.5 / 1 - 131.5
        // is 10 degrees. Zero is skipped because it would be a divisor.
        const double g = text::TypedNumber(texts[1]);
        if (g != 0)
            texts[ApiIndex] = Single(141.5 / g - 131.5);
        // Put back last, so that the source box holds the entered value itself.
        texts[static_cast<size_t>(source)] = Double(value);
        return texts;
    }
    texts[ApiIndex] = Double(value);
    texts[1] = Double(141.5 / (value + 131.5));
    // Must be read before the loops, which overwrite texts[1] along with the other boxes. For 10
    // degrees API, s is 141.5 / 141.5 = 1; the kg/m3 box then gets 1 / 1 in the first pass and 1 *
    // 1000 in the second, f[1] being 1000 kg/m3.
    const double s = text::TypedNumber(texts[1]);
    // Two passes, as the conversion from the specific gravity always ran: the quotient is kept
    // to fifteen digits before it is multiplied back.
    for (size_t i = 0; i < texts.size(); ++i)
        if (i != ApiIndex)
            texts[i] = Double(s / f[i]);
    for (size_t i = 0; i < texts.size(); ++i)
        if (i != ApiIndex)
            texts[i] = Single(text::TypedNumber(texts[i]) * f[1]);
    return texts;
}

// Each case fills the row in caption order straight from the source scale. For 100 in scale 0 the
// row is 100, 373.15, 212, 80 and 671.67.
std::vector<std::string> TemperatureTexts(double t, int source)
{
    std::array<double, 5> v {};
    switch (source) {
    case 0:
        // The products run from left to right starting with the double t, so 9 / 5 and 4 / 5 are
        // never evaluated as integer divisions, which would give 1 and 0.
        v = { t, t + 273.15, t * 9 / 5 + 32, t * 4 / 5, (t + 273.15) * 9 / 5 };
        break;
    case 1:
        v = { t - 273.15, t, (t - 273.15) * 9 / 5 + 32, (t - 273.15) * 4 / 5, t * 9 / 5 };
        break;
    case 2:
        // 2458.35 / 5 is 491.67, the ice point in Rankine degrees (273.15 * 9 / 5), so 32 °F gives
        // 491.67.
        v = { (t - 32) * 5 / 9, (t - 32) * 5 / 9 + 273.15, t, (t - 32) * 4 / 9,
            2458.35 / 5 + t - 32 };
        break;
    case 3:
        // 1092.6 / 5 is 218.52, which is 273.15 K in Reaumur-sized degrees (273.15 * 4 / 5).
        // Adding it moves t to absolute zero before the scaling: 80 gives 298.52 * 9 / 4 = 671.67.
        v = { t * 5 / 4, t * 5 / 4 + 273.15, t * 9 / 4 + 32, t, (1092.6 / 5 + t) * 9 / 4 };
        break;
    case 4:
        v = { t * 5 / 9 - 273.15, t * 5 / 9, t - 2458.35 / 5 + 32, t * 4 / 9 - 1092.6 / 5, t };
        break;
    default:
        // An unknown scale gives no texts at all, so a caller must check for an empty vector
        // before indexing.
        return {};
    }
    std::vector<std::string> texts;
    for (size_t i = 0; i < v.size(); ++i)
        texts.push_back(static_cast<int>(i) == source ? Double(t) : Single(v[i]));
    return texts;
}

} // namespace quelmora::tools
