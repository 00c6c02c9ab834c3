#pragma once
// One budget for the pixel memory of every open image together, so opening one more image is
// refused with a reason instead of taking the machine's memory and freezing the window.

#include <cstdint>
#include <string>
#include <utility>

// The budget used until one is set: half the machine's physical memory.
std::uint64_t DefaultImageMemoryBudget();
// Sets the budget in bytes; 0 goes back to the default. Images already open keep their share.
void SetImageMemoryBudget(std::uint64_t bytes);
std::uint64_t ImageMemoryBudget();
// What the open images hold of it now.
std::uint64_t ImageMemoryInUse();

// The share of the budget one image holds; given back when it is released or destroyed. Safe to
// use from several threads at once.
class ImageMemoryReservation {
public:
    ImageMemoryReservation() = default;
    ~ImageMemoryReservation();
    ImageMemoryReservation(const ImageMemoryReservation &) = delete;
    ImageMemoryReservation &operator=(const ImageMemoryReservation &) = delete;

    // Takes `bytes` in place of what it held. False, holding nothing, with the reason when they do
    // not fit in what the other images leave of the budget.
    bool Reserve(std::uint64_t bytes, std::string *reason);
    void Release();
    // Trades shares with `other`: an image keeps its old share until a new load has succeeded.
    void Swap(ImageMemoryReservation &other) noexcept { std::swap(m_bytes, other.m_bytes); }
    std::uint64_t Bytes() const { return m_bytes; }

private:
    std::uint64_t m_bytes = 0;
};
