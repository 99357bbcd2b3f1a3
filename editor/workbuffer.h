// The storage of a work array: a fixed number of entries whose values are
// left undefined when it is made.  A file may declare far more values than
// it holds, and the array for them is made before the first value is read:
// entries that are not written take no memory, so a file that ends early
// costs little.  Whoever fills the array writes every entry it later reads.
#pragma once

#include <cstddef>
#include <memory>

namespace zv {

template <class T>
class WorkBuffer {
public:
    WorkBuffer() = default;
    // Throws std::bad_alloc when memory cannot be had.
    explicit WorkBuffer(std::size_t n) : data_(std::make_unique_for_overwrite<T[]>(n)), size_(n) {}

    T* data() noexcept { return data_.get(); }
    const T* data() const noexcept { return data_.get(); }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }

    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + size_; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + size_; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

}  // namespace zv
