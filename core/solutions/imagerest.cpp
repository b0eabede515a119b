#include "imagerest.h"

#include "evalerror.h"

namespace quelmora::schema {

void TooFewReflections(const std::string& scheme, int count, int needed)
{
    const std::string cut = std::to_string(count);
    const std::string english = needed > 0
        ? std::to_string(needed) + " are needed"
        : "more than " + std::to_string(MostReflections) + " would be needed";
    const std::string russian = needed > 0 ? "нужно " + std::to_string(needed)
                                           : "нужно больше " + std::to_string(MostReflections);
    throw EvaluationError(scheme + ": " + cut
            + " reflections cut the image sum short at this time; " + english
            + " (the number of reflections of the test, \"width.at\")",
        scheme + ": при " + cut + " отражениях сумма отражений в это время не полна; " + russian
            + " (количество отражений испытания, \"width.at\")");
}

double StripOffsetAt(double first, double even, double odd, int n)
{
    return first + even * (n / 2) + odd * ((n - 1) / 2);
}

} // namespace quelmora::schema
