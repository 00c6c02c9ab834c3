/*
 * Tracks one process-wide count of the bytes that image reservations hold and checks it against a
 * budget, which is either the value given to SetImageMemoryBudget or half the physical memory.
 * Reserve first gives back the reservation's own share and then adds the new amount to the shared
 * count. Release subtracts the share and sets it to zero.
 */
#include "image/files/MemoryBudget.h"

#include <atomic>

#include <unistd.h>

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

std::atomic<std::uint64_t> g_budget{0};
std::atomic<std::uint64_t> g_inUse{0};

std::string Megabytes(std::uint64_t bytes)
{
    return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

} // namespace

std::uint64_t DefaultImageMemoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When the page count or page size is unknown, the budget falls back to a fixed 2048 MB.
    if (pages <= 0 || pageSize <= 0)
        return 2048 * kMegabyte;
    return std::uint64_t(pages) * std::uint64_t(pageSize) / 2;
}

void SetImageMemoryBudget(std::uint64_t bytes)
{
    g_budget = bytes;
}

std::uint64_t ImageMemoryBudget()
{
    const std::uint64_t budget = g_budget;
    return budget != 0 ? budget : DefaultImageMemoryBudget();
}

std::uint64_t ImageMemoryInUse()
{
    return g_inUse;
}

ImageMemoryReservation::~ImageMemoryReservation()
{
    Release();
}

bool ImageMemoryReservation::Reserve(std::uint64_t bytes, std::string *reason)
{
    Release();
    const std::uint64_t budget = ImageMemoryBudget();
    std::uint64_t inUse = g_inUse;
    // A failed compare_exchange_weak reloads inUse, so the check runs again against the count
    // another thread has just left.
    do {
        // The test is written as inUse > budget - bytes so the sum cannot overflow. bytes > budget
        // is tested first so that the subtraction cannot wrap.
        if (bytes > budget || inUse > budget - bytes) {
            if (reason)
                *reason = "图像需要 " + Megabytes(bytes) + " 内存，但为图像预留的 " + Megabytes(budget) + " 中只剩 " +
                          Megabytes(inUse < budget ? budget - inUse : 0) + " 可用";
            return false;
        }
    } while (!g_inUse.compare_exchange_weak(inUse, inUse + bytes));
    m_bytes = bytes;
    return true;
}

void ImageMemoryReservation::Release()
{
    g_inUse -= m_bytes;
    m_bytes = 0;
}
