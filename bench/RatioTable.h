#pragma once
// The figures of a benchmark run, each ours against a reference measured in the same run, and the
// table of their ratios. Timed figures take the median CPU time of the repetitions of two
// benchmarks; measured figures (bytes) are given as numbers.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

class RatioTable {
public:
    // Timed figure: benchmark `ours` against benchmark `reference`; met when the ratio is at most
    // `target`. A target of 0 only reports the ratio.
    void AddTimed(const std::string &label, const std::string &ours, const std::string &reference, double target);
    // Figure in bytes measured outside the benchmark loop.
    void AddBytes(const std::string &label, double ours, double reference, double target);

    // The display reporter of the run: keeps every repetition's CPU time per iteration and prints
    // a dot per finished run to stderr.
    class Collector : public benchmark::BenchmarkReporter {
    public:
        explicit Collector(RatioTable &table) : m_table(table) {}
        bool ReportContext(const Context &context) override;
        void ReportRuns(const std::vector<Run> &runs) override;
        void Finalize() override;

    private:
        RatioTable &m_table;
    };

    // Prints one line per figure: ours, reference, ratio, target and whether it is met; then the
    // median of every other benchmark that ran. Answers the number of figures that miss their target.
    int Print(std::ostream &out) const;

private:
    struct Figure {
        std::string label;
        std::string ours; // benchmark names; empty for a byte figure
        std::string reference;
        double oursValue = 0.0; // bytes of a byte figure
        double referenceValue = 0.0;
        double target = 0.0;
    };

    void PrintUnpaired(std::ostream &out, std::size_t labelWidth) const;
    // Whether the named benchmark ran (a filter may leave it out).
    bool Ran(const std::string &name) const;
    // Median seconds of the named benchmark; negative when it did not run or failed.
    double MedianSeconds(const std::string &name) const;

    std::vector<Figure> m_figures;
    std::map<std::string, std::vector<double>> m_seconds;
    std::map<std::string, std::string> m_errors;
};
