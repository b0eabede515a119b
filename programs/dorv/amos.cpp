#include "amos.h"

#include <dlfcn.h>
#include <glob.h>
#include <string>
#include <vector>

namespace quelmora::dorv {

namespace {

// Fortran interfaces (all arguments by reference, default 32-bit INTEGER):
// ZBESJ(ZR, ZI, FNU, KODE, N, CYR, CYI, NZ, IERR)
// ZBESY(ZR, ZI, FNU, KODE, N, CYR, CYI, NZ, CWRKR, CWRKI, IERR)
using ZbesjFunction = void (*)(const double*, const double*, const double*, const int*, const int*,
    double*, double*, int*, int*);
using ZbesyFunction = void (*)(const double*, const double*, const double*, const int*, const int*,
    double*, double*, int*, double*, double*, int*);

struct Routines
{
    ZbesjFunction zbesj = nullptr;
    ZbesyFunction zbesy = nullptr;
    std::string failure;
};

std::vector<std::string> CandidateLibraries()
{
    // The loader's own search first (LD_LIBRARY_PATH, cache), then Debian's private folder of the
    // Octave libraries, which is not in the loader's cache.
    std::vector<std::string> candidates = { "liboctave.so" };
    for (const char* pattern :
        { "/usr/lib/*/octave/*/liboctave.so*", "/usr/lib/octave/*/liboctave.so*",
            "/usr/lib64/octave/*/liboctave.so*", "/usr/local/lib/octave/*/liboctave.so*" }) {
        glob_t found {};
        if (glob(pattern, 0, nullptr, &found) == 0)
            for (size_t i = 0; i < found.gl_pathc; ++i)
                candidates.emplace_back(found.gl_pathv[i]);
        globfree(&found);
    }
    return candidates;
}

Routines Load()
{
    Routines routines;
    for (const auto& candidate : CandidateLibraries()) {
        void* handle = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            continue;
        auto zbesj = reinterpret_cast<ZbesjFunction>(dlsym(handle, "zbesj_"));
        auto zbesy = reinterpret_cast<ZbesyFunction>(dlsym(handle, "zbesy_"));
        if (zbesj && zbesy) {
            routines.zbesj = zbesj;
            routines.zbesy = zbesy;
            return routines; // the library stays loaded for the rest of the run
        }
        dlclose(handle);
    }
    routines.failure = "the AMOS Bessel routines (zbesj_, zbesy_ in liboctave) cannot be loaded";
    return routines;
}

const Routines& Get()
{
    static const Routines routines = Load();
    if (!routines.zbesj)
        throw AmosUnavailable(routines.failure);
    return routines;
}

long calls = 0;

} // namespace

AmosValue ScaledBesselJ(double order, std::complex<double> z)
{
    const auto& routines = Get();
    const double zr = z.real(), zi = z.imag();
    const int kode = 2, n = 1;
    double cyr = 0, cyi = 0;
    AmosValue result;
    routines.zbesj(&zr, &zi, &order, &kode, &n, &cyr, &cyi, &result.nz, &result.ierr);
    ++calls;
    result.value = { cyr, cyi };
    return result;
}

AmosValue ScaledBesselY(double order, std::complex<double> z)
{
    const auto& routines = Get();
    const double zr = z.real(), zi = z.imag();
    const int kode = 2, n = 1;
    double cyr = 0, cyi = 0, workr = 0, worki = 0;
    AmosValue result;
    routines.zbesy(
        &zr, &zi, &order, &kode, &n, &cyr, &cyi, &result.nz, &workr, &worki, &result.ierr);
    ++calls;
    result.value = { cyr, cyi };
    return result;
}

long AmosCallCount() { return calls; }

} // namespace quelmora::dorv
