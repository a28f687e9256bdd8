#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Quorvanta::Lite::Utils {

// A rectangular two-dimensional array, first index outermost (rows of columns), as the
// game's grids are saved: [[row 0], [row 1], ...].
template <class T>
class Array2D {
public:
    using reference = typename std::vector<T>::reference;
    using const_reference = typename std::vector<T>::const_reference;

    Array2D() = default;
    Array2D(std::size_t rows, std::size_t columns, const T& fill = T{})
        : _rows(rows), _columns(columns), _cells(rows * columns, fill) {}

    std::size_t Rows() const { return _rows; }
    std::size_t Columns() const { return _columns; }

    reference operator()(std::size_t row, std::size_t column) { return _cells[Index(row, column)]; }
    const_reference operator()(std::size_t row, std::size_t column) const {
        return _cells[Index(row, column)];
    }

    friend bool operator==(const Array2D&, const Array2D&) = default;

private:
    std::size_t Index(std::size_t row, std::size_t column) const {
        if (row >= _rows || column >= _columns) throw std::out_of_range("Array2D index out of range");
        return row * _columns + column;
    }

    std::size_t _rows = 0;
    std::size_t _columns = 0;
    std::vector<T> _cells;
};

// The dug cells of a dig zone.
using BoolGrid = Array2D<bool>;

}  // namespace Quorvanta::Lite::Utils
