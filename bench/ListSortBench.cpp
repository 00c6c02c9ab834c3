// Sorting the extended list's 100,000 items by a column against a bare std::sort of the same
// texts with the same comparison.
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "shell/controls/ListExModel.h"

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr double kSortTarget = 1.5;

std::vector<QString> RandomTexts()
{
    // A fixed seed makes both benchmarks sort the same 100,000 texts on every run, each of the
    // form "Patient 123456 42".
    QRandomGenerator random(4711);
    std::vector<QString> texts;
    texts.reserve(kItems);
    for (int i = 0; i < kItems; ++i)
        texts.push_back(QStringLiteral("Patient %1 %2").arg(random.bounded(1000000)).arg(random.bounded(100)));
    return texts;
}

void FillStore(ListExModel &store, const std::vector<QString> &texts)
{
    // Emptying first lets each iteration refill the same store. Column 0 gets the row number and
    // column 1 the text that is sorted.
    store.deleteAllItems();
    for (int row = 0; row < int(texts.size()); ++row) {
        store.insertItem(row, QString::number(row));
        store.setItemText(row, 1, texts[std::size_t(row)]);
    }
}

void BM_ListSortByColumn(benchmark::State &state)
{
    const std::vector<QString> texts = RandomTexts();
    ListExModel store;
    store.insertColumnAt(0, QStringLiteral("N"));
    store.insertColumnAt(1, QStringLiteral("Name"));
    for (auto _ : state) {
        // Refilling happens outside the timing, and it is needed: without it, later iterations
        // would sort rows that are already sorted.
        state.PauseTiming();
        FillStore(store, texts);
        state.ResumeTiming();
        store.sortByColumn(1, Qt::AscendingOrder);
    }
}

void BM_BareSortOfTexts(benchmark::State &state)
{
    const std::vector<QString> texts = RandomTexts();
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is made outside the timing, so each sort starts from the original unsorted
        // order.
        std::vector<QString> copy = texts;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), lessCellText);
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

void RegisterListSortBenchmarks(RatioTable &table)
{
    benchmark::RegisterBenchmark("list_sort/ours", BM_ListSortByColumn)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list_sort/std_sort", BM_BareSortOfTexts)->Unit(benchmark::kMillisecond);
    table.AddTimed("list sort 100000 items by a column", "list_sort/ours", "list_sort/std_sort", kSortTarget);
}
