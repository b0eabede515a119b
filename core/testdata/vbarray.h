#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelmora {

// An index outside an array's bounds. The analytical core turns it into an invalid point; the
// loaders never produce one for a well-formed test.
class IndexError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// One-dimensional array with bounds 0..upper, as the tables of a test are held: element 0
// exists and is normally unused, the data start at index 1. Every access is checked.
template <typename T> class Array1D
{
public:
    Array1D() = default;
    explicit Array1D(int upper) { Redim(upper); }

    // Re-dimensions to 0..upper with every element reset (ReDim).
    void Redim(int upper) { m_data.assign(Count(upper), T {}); }
    // Re-dimensions to 0..upper keeping the elements that remain (ReDim Preserve).
    void RedimPreserve(int upper) { m_data.resize(Count(upper)); }

    int Upper() const { return static_cast<int>(m_data.size()) - 1; }
    bool Empty() const { return m_data.empty(); }
    size_t Size() const { return m_data.size(); }

    T& operator()(int i) { return m_data[Check(i)]; }
    const T& operator()(int i) const { return m_data[Check(i)]; }
    T& operator[](int i) { return m_data[Check(i)]; }
    const T& operator[](int i) const { return m_data[Check(i)]; }

    std::vector<T>& Data() { return m_data; }
    const std::vector<T>& Data() const { return m_data; }

    bool operator==(const Array1D&) const = default;

private:
    static size_t Count(int upper) { return upper < 0 ? 0 : static_cast<size_t>(upper) + 1; }
    size_t Check(int i) const
    {
        if (i < 0 || static_cast<size_t>(i) >= m_data.size())
            OutOfBounds(i);
        return static_cast<size_t>(i);
    }
    // Kept out of line so that the check itself inlines into every access.
    [[noreturn, gnu::noinline, gnu::cold]] void OutOfBounds(int i) const
    {
        throw IndexError("index " + std::to_string(i) + " outside 0.."
            + std::to_string(static_cast<long>(m_data.size()) - 1));
    }

    std::vector<T> m_data;
};

// Two-dimensional array with bounds (0..upper1, 0..upper2); every access is checked.
template <typename T> class Array2D
{
public:
    Array2D() = default;
    Array2D(int upper1, int upper2) { Redim(upper1, upper2); }

    void Redim(int upper1, int upper2)
    {
        m_rows = Count(upper1);
        m_cols = Count(upper2);
        m_data.assign(m_rows * m_cols, T {});
    }
    // Keeps every element whose indices lie within both the old and the new bounds.
    void RedimPreserve(int upper1, int upper2)
    {
        const size_t rows = Count(upper1);
        const size_t cols = Count(upper2);
        std::vector<T> data(rows * cols, T {});
        for (size_t i = 0; i < std::min(rows, m_rows); ++i)
            for (size_t j = 0; j < std::min(cols, m_cols); ++j)
                data[i * cols + j] = m_data[i * m_cols + j];
        m_data = std::move(data);
        m_rows = rows;
        m_cols = cols;
    }

    int Upper1() const { return static_cast<int>(m_rows) - 1; }
    int Upper2() const { return static_cast<int>(m_cols) - 1; }

    T& operator()(int i, int j) { return m_data[Check(i, j)]; }
    const T& operator()(int i, int j) const { return m_data[Check(i, j)]; }

    bool operator==(const Array2D&) const = default;

private:
    static size_t Count(int upper) { return upper < 0 ? 0 : static_cast<size_t>(upper) + 1; }
    size_t Check(int i, int j) const
    {
        if (i < 0 || j < 0 || static_cast<size_t>(i) >= m_rows || static_cast<size_t>(j) >= m_cols)
            OutOfBounds(i, j);
        return static_cast<size_t>(i) * m_cols + static_cast<size_t>(j);
    }
    // Kept out of line so that the check itself inlines into every access.
    [[noreturn, gnu::noinline, gnu::cold]] void OutOfBounds(int i, int j) const
    {
        throw IndexError("index (" + std::to_string(i) + ", " + std::to_string(j) + ") outside (0.."
            + std::to_string(static_cast<long>(m_rows) - 1) + ", 0.."
            + std::to_string(static_cast<long>(m_cols) - 1) + ")");
    }

    std::vector<T> m_data;
    size_t m_rows = 0;
    size_t m_cols = 0;
};

} // namespace quelmora
