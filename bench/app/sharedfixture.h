#pragma once

// The shared fixture of a benchmark program that holds Qt windows: made at its first use and torn
// down at the end of main, while Qt is still up. A function-local static would be destroyed after
// Qt's own teardown, and the program would crash on its way out.

#include <benchmark/benchmark.h>
#include <memory>

namespace quelmora::bench {

template <class Fixture> std::unique_ptr<Fixture>& SharedFixtureSlot()
{
    static std::unique_ptr<Fixture> slot;
    return slot;
}

template <class Fixture> Fixture& SharedFixture()
{
    auto& slot = SharedFixtureSlot<Fixture>();
    if (!slot)
        slot = std::make_unique<Fixture>();
    return *slot;
}

// The main of such a program: the benchmarks, then the fixture torn down.
template <class Fixture> int RunBenchmarksThenTearDown(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedFixtureSlot<Fixture>().reset();
    return 0;
}

} // namespace quelmora::bench
