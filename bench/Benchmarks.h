#pragma once
// Each group of figures registers its benchmark pairs (ours and the reference) with Google
// Benchmark and its rows with the ratio table.

#include <benchmark/benchmark.h>

#include <string>

class BenchInputs;
class RatioTable;

// Times a registered benchmark by the CPU time of the whole process (Qt paints large images on
// worker threads), reported in `unit`.
inline benchmark::internal::Benchmark *ProcessTimed(benchmark::internal::Benchmark *registered,
                                                    benchmark::TimeUnit unit)
{
    return registered->MeasureProcessCPUTime()->Unit(unit);
}

// Open and first render of each input file against the toolkit alone.
void RegisterOpenBenchmarks(const BenchInputs &inputs, RatioTable &table);
// A window change rendered into the cell's bitmap against a bare lookup-table pass.
void RegisterWindowBenchmarks(const BenchInputs &inputs, RatioTable &table);
// The bitmap's pixel operations on 2048 x 2048 against straightforward loops.
void RegisterPixelBenchmarks(RatioTable &table);
// A page of 16 cells painted into a back buffer against painting the same bitmaps directly.
void RegisterPageBenchmarks(const BenchInputs &inputs, RatioTable &table);
// A window/level drag step and a cine step through the view against the bare render they need.
void RegisterViewStepBenchmarks(const BenchInputs &inputs, RatioTable &table);
// Heap held by an open cine run against its pixel data size (measured at once, not timed).
void MeasureMemory(const BenchInputs &inputs, RatioTable &table);
// 10,000 window presets loaded into the editor's list against a bare query loop on SQLite.
void RegisterPresetBenchmarks(RatioTable &table);
// A series of 200 files opened through the viewer's load queue: first image and all open against
// one file's open and the toolkit alone; false with the reason when the series cannot be written.
bool RegisterSeriesBenchmarks(RatioTable &table, std::string &error);
// Heap held by that series once open, against its pixel data (measured at once, not timed).
void MeasureSeriesMemory(RatioTable &table);
// Sorting the extended list's 100,000 items by a column against a bare std::sort of the texts.
void RegisterListSortBenchmarks(RatioTable &table);
