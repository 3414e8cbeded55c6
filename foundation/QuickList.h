/*
 * Stores items in one owned array and grows it on demand, keeping the order of the items. The
 * first size slots are in use and capacity_ is the array's length; a missing buffer goes with
 * capacity 0 and is created again by the next Add. Indexing is unchecked, so callers stay below
 * Count().
 */
#pragma once
// Minimal growable array list: a buffer whose length is the capacity, and a count in use.
#include <algorithm>
#include <memory>

template <class T>
class QuickList {
public:
    QuickList() : buffer_(new T[8]), capacity_(8) {}
    // The argument is a capacity, not a count: the list starts empty, and without a buffer for 0
    // or less.
    explicit QuickList(int size) : buffer_(size > 0 ? new T[size] : nullptr), capacity_(size > 0 ? size : 0) {}

    int Count() const { return size; }
    int Capacity() const { return capacity_; }
    bool HasBuffer() const { return buffer_ != nullptr; }
    T& operator[](int i) { return buffer_[i]; }
    const T& operator[](int i) const { return buffer_[i]; }

    void Add(const T& item) {
        if (!buffer_ || size == capacity_) AllocateMore();
        buffer_[size++] = item;
    }
    void AllocateMore() {
        // Capacity at least doubles, with a floor of 32: 8 grows to 32, then to 64.
        int cap = buffer_ ? std::max(32, capacity_ * 2) : 32;
        std::unique_ptr<T[]> nb(new T[cap]);
        for (int i = 0; i < size; ++i) nb[i] = std::move(buffer_[i]);
        buffer_ = std::move(nb);
        capacity_ = cap;
    }
    void Remove(const T& item) {
        if (!buffer_) return;
        for (int i = 0; i < size; ++i)
            if (buffer_[i] == item) {
                RemoveAt(i);
                return;
            }
    }
    void RemoveAt(int index) {
        if (!buffer_ || index < 0 || index >= size) return;
        // Lowering size first keeps buffer_[i + 1] within the old last item. The freed slot is
        // then reset so it holds on to nothing.
        --size;
        for (int i = index; i < size; ++i) buffer_[i] = std::move(buffer_[i + 1]);
        buffer_[size] = T();
    }
    // Items stay alive in the buffer until overwritten or until the buffer goes.
    void Clear() { size = 0; }
    void Release() {
        size = 0;
        buffer_.reset();
        capacity_ = 0;
    }
    void Trim() {
        if (size == 0) {
            buffer_.reset();
            capacity_ = 0;
        } else if (size < capacity_) {
            std::unique_ptr<T[]> nb(new T[size]);
            for (int i = 0; i < size; ++i) nb[i] = std::move(buffer_[i]);
            buffer_ = std::move(nb);
            capacity_ = size;
        }
    }
    // The list's own buffer after trimming (no copy); nullptr when empty.
    T* ToArray() {
        // The list still owns the result; growing, trimming or releasing it later invalidates the
        // pointer.
        Trim();
        return buffer_.get();
    }

    int size = 0;

private:
    std::unique_ptr<T[]> buffer_;
    int capacity_ = 0;
};
