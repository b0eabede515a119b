#pragma once

// The order of the trial values in "input.atu", the file the inverse-modelling driver fills from
// the template for every forward run. The inverse-solution dialog lists its parameter rows in this
// order and writes the template by it, zirk reads the file by it and the matching dialog reads
// the result back by it: one table, so the three cannot drift apart.

#include "core/testdata/session.h"

#include <string>
#include <vector>

namespace quelmora {

using InverseMember = float AquiferParams::*;

// What chooses the order besides nothing else: the scheme key, its variant, the boundary
// position ("TB", "LR" or "") and the skin options.
struct InverseLayout
{
    std::string SchemeKey;
    int Variant = 0;
    std::string BoundaryPosition;
    bool WellSkin = false;
    bool FractureSkin = false;
};

InverseLayout InverseLayoutOf(const Session& session);

// The members whose trial values stand in "input.atu", line by line. Empty for a key or variant
// without parameters.
std::vector<InverseMember> InverseParamMembers(const InverseLayout& layout);
std::vector<InverseMember> InverseParamMembers(const Session& session);

// The vertical conductivity follows the transmissivity in an isotropic aquifer: on read-back its
// line is consumed but the value taken is the transmissivity's.
bool FollowsTransmissivityWhenIsotropic(const InverseLayout& layout, InverseMember member);

} // namespace quelmora
