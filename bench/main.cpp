// The engine benchmarks: writes the input files, measures every figure against its reference in the
// same run and prints the table of ratios. Google Benchmark's own options are accepted; by default
// each benchmark runs 9 times, interleaved at random with the others, and the medians are compared.
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/dicom/DicomCodecs.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <iostream>
#include <vector>

namespace {

// Earlier options lose to later ones, so the caller's own options override these.
std::vector<char *> WithDefaultOptions(int argc, char **argv)
{
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    std::vector<char *> arguments = {argv[0], repetitions, interleaving, minTime};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preset editor and the view's steps run through widgets.
    QApplication application(argc, argv);
    RegisterDicomCodecs();
    // The toolkit's notes on what it ignores would bury the table.
    OFLog::configure(OFLogger::WARN_LOG_LEVEL);

    std::cerr << "writing the input files\n";
    BenchInputs inputs;
    std::string error;
    if (!inputs.Write(error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }

    RatioTable table;
    if (!RegisterSeriesBenchmarks(table, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    MeasureMemory(inputs, table);
    MeasureSeriesMemory(table);
    RegisterOpenBenchmarks(inputs, table);
    RegisterWindowBenchmarks(inputs, table);
    RegisterPageBenchmarks(inputs, table);
    RegisterPixelBenchmarks(table);
    RegisterPresetBenchmarks(table);
    RegisterViewStepBenchmarks(inputs, table);
    RegisterListSortBenchmarks(table);

    std::vector<char *> arguments = WithDefaultOptions(argc, argv);
    int count = int(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RatioTable::Collector collector(table);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const int misses = table.Print(std::cout);
    std::cout << (misses == 0 ? "every figure meets its target\n"
                              : std::to_string(misses) + " figure(s) miss their target\n");
    return 0;
}
